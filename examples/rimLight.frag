#version 110
// Uniforms the program sends when a shader declares them:
uniform float time;        // seconds since start (1/60 s a frame with --frames)
uniform sampler2D tex1;    // the amethyst image on texture unit 0
// Set with --set rimColour=1,0.4,0.1; the comment gives its start.
uniform vec3 rimColour;    // colour default=0.3,0.9,1.0

varying vec3 normal;
varying vec3 eyeNormal;
varying vec3 toEye;
varying vec2 texCoord;

void main()
{
    vec3 n = normalize(eyeNormal);
    vec3 v = normalize(toEye);

    // 1 where the surface is seen edge-on, 0 where it faces the eye; the
    // power keeps the glow to a thin rim (try 1 or 6).
    float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);

    // A direction turning about the vertical axis once every 4 seconds:
    // the rim is brightest on the side it points to.
    float angle = time * 6.2831853 / 4.0;
    vec3 sweep = vec3(cos(angle), 0.0, sin(angle));
    float side = 0.5 + 0.5 * dot(normalize(normal), sweep);

    // The image, dimmed, with the cyan rim added on top.
    vec3 base = texture2D(tex1, texCoord).rgb * 0.35;
    vec3 glow = rimColour * rim * side * 2.0;
    gl_FragColor = vec4(base + glow, 1.0);
}
