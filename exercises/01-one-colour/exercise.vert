#version 110
// One colour, vertex stage: this runs once for every corner of the teapot's
// triangles and says where on screen that corner goes. Nothing to change
// here for this exercise.

void main()
{
    // Model-view then projection: the same transform the fixed pipeline uses.
    gl_Position = ftransform();
}
