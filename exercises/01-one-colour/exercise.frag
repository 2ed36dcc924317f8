#version 110
// One colour, fragment stage: this runs once for every pixel the teapot
// covers, and what it writes to gl_FragColor is that pixel's colour.

void main()
{
    // Red, green, blue and alpha, each from 0.0 (none) to 1.0 (full).
    // White for now: make it the target's orange.
    gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0);
}
