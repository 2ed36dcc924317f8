#version 110
// Diffuse light per vertex, fragment stage: the colour arrives already
// blended between the triangle's corners. Nothing to change here.

varying vec4 colour;

void main()
{
    gl_FragColor = colour;
}
