#version 110
// Toon shading: a few flat bands of colour instead of a smooth gradient,
// and a dark outline where the surface turns away from the eye.

varying vec3 normal;    // in eye space, where the light's position is given
varying vec3 toEye;     // from the surface point towards the eye, eye space

void main()
{
    // gl_NormalMatrix turns object-space normals into eye space.
    normal = gl_NormalMatrix * gl_Normal;
    // In eye space the eye sits at the origin.
    vec4 point = gl_ModelViewMatrix * gl_Vertex;
    toEye = -point.xyz;
    gl_Position = ftransform();
}
