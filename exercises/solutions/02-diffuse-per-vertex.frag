#version 110
// Diffuse light per vertex, fragment stage: nothing to compute, the colour
// arrives already blended between the triangle's corners.

varying vec4 colour;

void main()
{
    gl_FragColor = colour;
}
