#version 110
// A texture lit: the image takes the place of the material's colour in the
// ambient and diffuse terms; the highlight stays the light's own white.

uniform sampler2D tex1;

varying vec3 normal;
varying vec3 eyePosition;
varying vec2 texCoord;

void main()
{
    vec3 n = normalize(normal);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz);
    vec3 toEye = normalize(-eyePosition);
    vec3 halfway = normalize(toLight + toEye);

    float diffuse = max(dot(n, toLight), 0.0);
    float specular = pow(max(dot(n, halfway), 0.0), gl_FrontMaterial.shininess);

    vec3 texel = texture2D(tex1, texCoord).rgb;
    // The image tints the light the surface scatters...
    vec3 scattered = texel * (gl_FrontLightProduct[0].ambient.rgb
                            + gl_FrontLightProduct[0].diffuse.rgb * diffuse);
    // ...while the highlight is the light bouncing straight off, untinted.
    vec3 highlight = gl_FrontLightProduct[0].specular.rgb * specular;
    gl_FragColor = vec4(scattered + highlight, 1.0);
}
