#version 110
// A turning light, fragment stage: light the teapot from a light that goes
// once round it every 8 seconds.

// Seconds since start; the program sends it every frame.
uniform float time;

varying vec3 worldNormal;
varying vec3 worldPosition;

void main()
{
    // The light stands still on the right (+x), a little above the teapot.
    // Make it turn with time, and add the highlight.
    vec3 toLight = normalize(vec3(1.0, 0.6, 0.0));

    vec3 n = normalize(worldNormal);
    float diffuse = max(dot(n, toLight), 0.0);

    vec3 lit = gl_FrontLightProduct[0].ambient.rgb
             + gl_FrontLightProduct[0].diffuse.rgb * diffuse;
    gl_FragColor = vec4(lit, 1.0);
}
