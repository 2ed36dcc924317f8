#version 110
// A turning light, vertex stage: the light goes round the world's vertical
// axis, so work in world space. The teapot is drawn with no model transform:
// its vertices and normals already are world coordinates.

varying vec3 worldNormal;
varying vec3 worldPosition;

void main()
{
    worldNormal = gl_Normal;
    worldPosition = gl_Vertex.xyz;
    gl_Position = ftransform();
}
