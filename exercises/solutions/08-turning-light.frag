#version 110
// A turning light: Blinn-Phong from a light that goes once round the teapot
// every 8 seconds, worked out in world space.

// Seconds since start; the program sends it every frame.
uniform float time;
// The eye in world coordinates (w = 1), sent by the program every frame.
uniform vec4 ViewPosition;

varying vec3 worldNormal;
varying vec3 worldPosition;

void main()
{
    // A whole turn (2 pi radians) every 8 seconds, starting on the right
    // (+x); a quarter turn later the light is in front (+z), where the eye
    // starts. It stays a little above the teapot (y = 0.6) all the way.
    float angle = time * 6.2831853 / 8.0;
    vec3 toLight = normalize(vec3(cos(angle), 0.6, sin(angle)));

    vec3 n = normalize(worldNormal);
    vec3 toEye = normalize(ViewPosition.xyz - worldPosition);
    vec3 halfway = normalize(toLight + toEye);

    float diffuse = max(dot(n, toLight), 0.0);
    float specular = pow(max(dot(n, halfway), 0.0), gl_FrontMaterial.shininess);

    // Light 0's colours times the material's: only the direction is new.
    vec3 lit = gl_FrontLightProduct[0].ambient.rgb
             + gl_FrontLightProduct[0].diffuse.rgb * diffuse
             + gl_FrontLightProduct[0].specular.rgb * specular;
    gl_FragColor = vec4(lit, 1.0);
}
