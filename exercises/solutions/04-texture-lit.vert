#version 110
// A texture lit, vertex stage: the lighting's normal and position in eye
// space, and the texture coordinates, all handed on to the fragment stage.

varying vec3 normal;
varying vec3 eyePosition;
varying vec2 texCoord;

void main()
{
    normal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    // The teapot has coordinates on unit 0 only; s and t are all we read.
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
