#version 110
// Normals as colours: the first thing to write when a surface looks wrong.

// Handed on to the fragment shader, interpolated across each triangle.
varying vec3 normal;

void main()
{
    // gl_Normal is the shape's normal in its own (object) space. It is not
    // moved by the camera, so the colours stay glued to the surface as you orbit.
    normal = gl_Normal;
    // The same transform the fixed-function pipeline applies to gl_Vertex.
    gl_Position = ftransform();
}
