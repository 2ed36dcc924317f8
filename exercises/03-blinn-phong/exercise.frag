#version 110
// Blinn-Phong per pixel, fragment stage: light every pixel with light 0 and
// the material: ambient + diffuse + specular.

varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    // Only the ambient term so far: light 0's ambient times the material's,
    // the same dim grey everywhere. Add the diffuse term (how much the pixel
    // faces the light) and the highlight (how close its normal is to the
    // halfway vector between the light and the eye).
    vec3 lit = gl_FrontLightProduct[0].ambient.rgb;
    gl_FragColor = vec4(lit, 1.0);
}
