#version 110
// One colour, vertex stage: only the position is needed, since every pixel
// gets the same colour.

void main()
{
    // Model-view then projection: the same transform the fixed pipeline uses.
    gl_Position = ftransform();
}
