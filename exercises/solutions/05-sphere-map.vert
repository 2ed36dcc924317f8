#version 110
// A sphere-mapped reflection, vertex stage: the reflection is worked out in
// eye space, where the viewer looks down -z from the origin.

varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    normal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_Position = ftransform();
}
