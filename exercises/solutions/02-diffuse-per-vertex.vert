#version 110
// Diffuse light per vertex (Gouraud shading): the light is worked out once
// for each corner of a triangle, and the colours are blended in between.

varying vec4 colour;

void main()
{
    // The normal in eye space, where the light's direction is given.
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    // Light 0 is directional (w = 0): its position is the direction towards
    // it. It is 73.5 long, so make it unit length before a dot product.
    vec3 toLight = normalize(gl_LightSource[0].position.xyz);

    // Lambert's law: the cosine of the angle between the normal and the
    // light; a side turned away from the light gets none.
    float diffuse = max(dot(n, toLight), 0.0);

    // gl_FrontLightProduct holds the light's colour times the material's:
    // ambient everywhere, diffuse as much as the surface faces the light.
    vec3 lit = gl_FrontLightProduct[0].ambient.rgb
             + gl_FrontLightProduct[0].diffuse.rgb * diffuse;
    colour = vec4(lit, 1.0);

    gl_Position = ftransform();
}
