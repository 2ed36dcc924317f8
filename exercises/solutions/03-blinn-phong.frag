#version 110
// Blinn-Phong per pixel: ambient, diffuse and a highlight from light 0 and
// the material, worked out for every pixel.

varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    // Interpolation shortens the normal between corners: make it unit again.
    vec3 n = normalize(normal);
    // Light 0 is directional (w = 0): its position is the direction to it.
    vec3 toLight = normalize(gl_LightSource[0].position.xyz);
    // The eye sits at the origin of eye space.
    vec3 toEye = normalize(-eyePosition);
    // Halfway between the light and the eye: the normal a perfect mirror
    // would need here to send the light straight into the eye.
    vec3 halfway = normalize(toLight + toEye);

    float diffuse = max(dot(n, toLight), 0.0);
    // The nearer the normal is to halfway, the brighter the highlight; the
    // material's shininess (35) keeps it small.
    float specular = pow(max(dot(n, halfway), 0.0), gl_FrontMaterial.shininess);

    vec3 lit = gl_FrontLightProduct[0].ambient.rgb
             + gl_FrontLightProduct[0].diffuse.rgb * diffuse
             + gl_FrontLightProduct[0].specular.rgb * specular;
    gl_FragColor = vec4(lit, 1.0);
}
