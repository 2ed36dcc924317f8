#version 110
// One colour, fragment stage: every pixel of the teapot is the same orange.

void main()
{
    // On screen (255, 153, 51); a colour in GLSL runs from 0 to 1, so each
    // channel is divided by 255. Alpha changes nothing here: keep it 1.
    gl_FragColor = vec4(1.0, 0.6, 0.2, 1.0);
}
