#version 110
// A cube-mapped reflection, fragment stage: a cube map is looked up by a
// direction, and gives what the world shows that way.

// Texture unit 3: the six-sided terrain around the world.
uniform samplerCube cubeMap;

varying vec3 worldNormal;
varying vec3 worldPosition;

void main()
{
    // For now: the world in the direction the surface faces. That does not
    // change as the eye moves; a mirror's reflection does. Bounce the ray
    // from the eye off the surface instead.
    vec3 n = normalize(worldNormal);
    gl_FragColor = vec4(textureCube(cubeMap, n).rgb, 1.0);
}
