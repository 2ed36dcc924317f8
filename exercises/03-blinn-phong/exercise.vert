#version 110
// Blinn-Phong per pixel, vertex stage: hand on what the fragment stage needs
// to light every pixel, in eye space, where the light's direction is given.

// Both are blended across each triangle on their way to the fragment stage.
varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    // gl_NormalMatrix takes a normal from the teapot's own space to eye space.
    normal = gl_NormalMatrix * gl_Normal;
    // The point in eye space, where the eye sits at the origin.
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_Position = ftransform();
}
