#version 110
// A sphere-mapped reflection, fragment stage: the sphere map is the
// photograph of a mirror ball. Here it is pasted onto the surface like any
// image; a mirror would show in it what the view ray meets once reflected.

// Texture unit 2: the sphere map.
uniform sampler2D envMap;

varying vec2 texCoord;

void main()
{
    gl_FragColor = vec4(texture2D(envMap, texCoord).rgb, 1.0);
}
