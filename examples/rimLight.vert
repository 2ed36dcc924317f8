#version 110
// A rim light: the edges of the shape glow, as when a light stands behind it.
// The glow sweeps around the shape as `time` passes.

varying vec3 normal;        // object space, so the sweep turns with the shape
varying vec3 eyeNormal;     // eye space, for the edges as seen from the eye
varying vec3 toEye;         // eye space
varying vec2 texCoord;

void main()
{
    normal = gl_Normal;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    toEye = -(gl_ModelViewMatrix * gl_Vertex).xyz;
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
