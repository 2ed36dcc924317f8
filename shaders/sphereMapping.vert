#version 110
// Sphere mapping, vertex stage: the reflection is worked out in eye space,
// where the viewer looks down -z from the origin.

varying vec3 normal;
varying vec3 eyePosition;
// Where the surface's image is read: its s and t are all the fragment uses.
varying vec2 surfaceCoord;

void main()
{
    normal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    surfaceCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
