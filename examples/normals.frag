#version 110
// A normal's components run from -1 to 1; a colour's from 0 to 1.
// So x, y and z become red, green and blue: a side facing +x is red,
// the top (+y) green, the side facing you at the start (+z) blue.

varying vec3 normal;

void main()
{
    // Interpolation shortens the vector between vertices: make it unit length again.
    vec3 n = normalize(normal);
    gl_FragColor = vec4(n * 0.5 + 0.5, 1.0);
}
