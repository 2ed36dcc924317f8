#version 110
// A sphere-mapping pair for comparing mode 4 with (tools/shaderBench.sh
// --before bench/sphereMapping/perVertex --mode 4): the reflection per vertex,
// as the fixed pipeline's sphere map does; faster, but not mode 4's picture.

varying vec2 sphereCoord;
varying vec2 texCoord;

void main()
{
    vec3 u = normalize(vec3(gl_ModelViewMatrix * gl_Vertex));
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 r = reflect(u, n);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    sphereCoord = r.xy / m + 0.5;
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
