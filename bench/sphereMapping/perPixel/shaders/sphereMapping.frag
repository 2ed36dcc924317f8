#version 110
uniform sampler2D tex1;
uniform sampler2D envMap;

varying vec3 n;
varying vec3 p;
varying vec2 texCoord;

void main()
{
    vec3 r = reflect(normalize(p), normalize(n));
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    gl_FragColor = texture2D(envMap, r.xy / m + 0.5) * texture2D(tex1, texCoord);
}
