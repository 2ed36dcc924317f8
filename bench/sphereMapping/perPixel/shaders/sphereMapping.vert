#version 110
// A plain sphere-mapping pair for comparing mode 4 with (tools/shaderBench.sh
// --before bench/sphereMapping/perPixel --mode 4): the reflection per pixel.

varying vec3 n;
varying vec3 p;
varying vec2 texCoord;

void main()
{
    n = gl_NormalMatrix * gl_Normal;
    p = vec3(gl_ModelViewMatrix * gl_Vertex);
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
