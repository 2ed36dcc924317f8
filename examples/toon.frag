#version 110
// Light 0 is a directional light: its position (w = 0) is a direction,
// already in eye space because the program sets it after the camera.

varying vec3 normal;
varying vec3 toEye;

// How many bands of light, and the colour they light. The comments after
// them set a range and a start: try --set bands=6 or --set tint=0.2,0.6,1.
uniform int bands;    // min=1 max=8 default=3
uniform vec3 tint;    // colour default=1,0.55,0.2

void main()
{
    vec3 n = normalize(normal);
    vec3 l = normalize(gl_LightSource[0].position.xyz);
    vec3 v = normalize(toEye);

    // Lambert's diffuse term, 0 facing away from the light, 1 facing it...
    float diffuse = max(dot(n, l), 0.0);
    // ...rounded up to the next band: the flat steps are the whole effect.
    float banded = ceil(diffuse * float(bands)) / float(bands);

    // A warm orange lit by the bands, never quite black in the shade.
    vec3 colour = tint * (0.25 + 0.75 * banded);

    // Where the surface is seen edge-on (normal across the line of sight), ink.
    float facing = dot(n, v);
    if (facing < 0.25)
        colour = vec3(0.05);

    gl_FragColor = vec4(colour, 1.0);
}
