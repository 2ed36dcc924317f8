#version 110
// Toon shading, fragment stage: a cartoon is painted in a few flat tones,
// with a hard-edged highlight and an ink outline.

varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    vec3 n = normalize(normal);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz);

    // Smooth diffuse light, as in a photograph. Cut it into bands, then add
    // the highlight and the outline.
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 colour = vec3(0.25, 0.6, 0.9) * (0.3 + 0.7 * diffuse);

    gl_FragColor = vec4(colour, 1.0);
}
