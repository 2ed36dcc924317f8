#version 110
// Light 0 is a directional light: its position (w = 0) is a direction,
// already in eye space because the program sets it after the camera.

varying vec3 normal;
varying vec3 toEye;

// How many bands of light; try 2 or 6.
const float bands = 3.0;

void main()
{
    vec3 n = normalize(normal);
    vec3 l = normalize(gl_LightSource[0].position.xyz);
    vec3 v = normalize(toEye);

    // Lambert's diffuse term, 0 facing away from the light, 1 facing it...
    float diffuse = max(dot(n, l), 0.0);
    // ...rounded up to the next band: the flat steps are the whole effect.
    float banded = ceil(diffuse * bands) / bands;

    // A warm orange lit by the bands, never quite black in the shade.
    vec3 colour = vec3(1.0, 0.55, 0.2) * (0.25 + 0.75 * banded);

    // Where the surface is seen edge-on (normal across the line of sight), ink.
    float facing = dot(n, v);
    if (facing < 0.25)
        colour = vec3(0.05);

    gl_FragColor = vec4(colour, 1.0);
}
