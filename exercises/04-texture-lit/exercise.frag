#version 110
// A texture lit, fragment stage: the image is read, but not lit yet.

// Texture unit 0: the amethyst image.
uniform sampler2D tex1;

varying vec2 texCoord;

void main()
{
    // The image as it is, at full brightness everywhere. Light it: the image
    // should take the material's place in the ambient and diffuse terms.
    vec3 texel = texture2D(tex1, texCoord).rgb;
    gl_FragColor = vec4(texel, 1.0);
}
