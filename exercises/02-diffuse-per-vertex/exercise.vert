#version 110
// Diffuse light per vertex, vertex stage: work out the light at each corner
// of a triangle here; the fragment stage blends the corners' colours.

// Handed on to the fragment stage, blended across each triangle.
varying vec4 colour;

void main()
{
    // The normal arrives in the teapot's own (object) space; the light's
    // direction is kept in eye space. gl_NormalMatrix takes a normal from
    // the first to the second.
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);

    // For now every corner gets the material's diffuse grey, unlit.
    // Light it: how much does this corner face light 0?
    colour = vec4(gl_FrontMaterial.diffuse.rgb, 1.0);

    gl_Position = ftransform();
}
