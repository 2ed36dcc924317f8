#version 110
// A sphere-mapped reflection: a sphere map is the photograph of a mirror
// ball; find the point on that ball that shows what this pixel reflects.

uniform sampler2D envMap;

varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    vec3 n = normalize(normal);
    // The view ray runs from the eye (the origin) to the surface point.
    vec3 viewRay = normalize(eyePosition);
    vec3 r = reflect(viewRay, n);

    // The ball's normal that mirrors r back to the viewer is halfway between
    // r and the direction to the viewer, (0, 0, 1): r + (0, 0, 1), made unit
    // length by m / 2. Its x and y, taken from -1..1 into 0..1, are the
    // point on the picture.
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    // m is 0 only for a ray reflected straight away from the viewer.
    vec2 ballPoint = r.xy / max(m, 0.0001) + 0.5;

    gl_FragColor = vec4(texture2D(envMap, ballPoint).rgb, 1.0);
}
