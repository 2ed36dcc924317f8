#version 110
uniform sampler2D tex1;
uniform sampler2D envMap;

varying vec2 sphereCoord;
varying vec2 texCoord;

void main()
{
    gl_FragColor = texture2D(envMap, sphereCoord) * texture2D(tex1, texCoord);
}
