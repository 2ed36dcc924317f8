#version 110
// Toon shading: the smooth light of Blinn-Phong turned into flat bands, a
// hard-edged highlight and a dark outline, as a cartoon is painted.

varying vec3 normal;
varying vec3 eyePosition;

// How many steps the diffuse light is cut into.
const float bands = 4.0;

void main()
{
    vec3 n = normalize(normal);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz);
    vec3 toEye = normalize(-eyePosition);
    vec3 halfway = normalize(toLight + toEye);

    float diffuse = max(dot(n, toLight), 0.0);
    // Round down to a whole band: 0, 1/4, 2/4 or 3/4 (all 1 only where the
    // surface faces the light exactly).
    float banded = floor(diffuse * bands) / bands;
    // A sky blue, never quite black in the shade.
    vec3 colour = vec3(0.25, 0.6, 0.9) * (0.3 + 0.7 * banded);

    // The Blinn-Phong highlight, with a hard edge: white where it would be
    // more than half its full strength, nothing elsewhere.
    float specular = pow(max(dot(n, halfway), 0.0), gl_FrontMaterial.shininess);
    if (specular > 0.5)
        colour = vec3(1.0);

    // Where the surface turns away from the eye (normal nearly across the
    // line of sight), ink.
    if (dot(n, toEye) < 0.25)
        colour = vec3(0.05, 0.05, 0.15);

    gl_FragColor = vec4(colour, 1.0);
}
