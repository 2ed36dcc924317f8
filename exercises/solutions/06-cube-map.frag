#version 110
// A cube-mapped reflection: follow the ray from the eye to the surface,
// bounce it off the surface, and look up what the environment shows there.

uniform samplerCube cubeMap;
// The eye in world coordinates (w = 1), sent by the program every frame.
uniform vec4 ViewPosition;

varying vec3 worldNormal;
varying vec3 worldPosition;

void main()
{
    vec3 n = normalize(worldNormal);
    vec3 viewRay = normalize(worldPosition - ViewPosition.xyz);
    // reflect() mirrors the ray about the normal: I - 2 (n . I) n.
    vec3 r = reflect(viewRay, n);
    // A cube map is looked up by direction alone; r's length does not matter.
    gl_FragColor = vec4(textureCube(cubeMap, r).rgb, 1.0);
}
