/*
 * Holds the orbit camera's vector math and pose handling. Each turn first rebuilds one helper
 * vector from the others with crossNormalized, then rotates the direction with rotated, so up and
 * right trail the newest direction by one turn; products are formed in double and rounded to float
 * at set steps. checkCameraPose checks and normalises a pose from outside, and cameraPose and
 * placeCamera copy between a pose and the camera.
 */
#include "view/camera.h"

#include <cmath>

Camera camera;
float cameraDistance = 5.0f;

namespace {

// Rodrigues' rotation of v about the unit axis u. Each component is
// accumulated in single precision, one column at a time.
Vec3 rotated(const Vec3& v, const Vec3& u, double angle)
{
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    // t comes from the float-rounded cosine, so the matrix uses the same c throughout.
    const double t = 1.0 - c;
    const double x = u.x, y = u.y, z = u.z;

    const double m[3][3] = {
        {c + x * x * t, x * y * t - z * s, x * z * t + y * s},
        {y * x * t + z * s, c + y * y * t, y * z * t - x * s},
        {z * x * t - y * s, z * y * t + x * s, c + z * z * t},
    };
    float out[3];
    // Each row rounds to float after every term. Example: v = (0, 0, 1) about u = (0, 1, 0) by
    // pi/2 has s = 1 and c near 0, giving about (1, 0, 0).
    for (int row = 0; row < 3; ++row) {
        float sum = static_cast<float>(m[row][0] * v.x);
        sum = static_cast<float>(sum + m[row][1] * v.y);
        sum = static_cast<float>(sum + m[row][2] * v.z);
        out[row] = sum;
    }
    return {out[0], out[1], out[2]};
}

}  // namespace

void crossNormalized(const Vec3& a, const Vec3& b, Vec3& out)
{
    const float nx = static_cast<float>(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y);
    const float ny = static_cast<float>(static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z);
    const float nz = static_cast<float>(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x);
    const float lengthSquared = static_cast<float>(static_cast<double>(nx) * nx +
                                                   static_cast<double>(ny) * ny +
                                                   static_cast<double>(nz) * nz);
    const float length = static_cast<float>(std::sqrt(static_cast<double>(lengthSquared)));
    // Parallel (or degenerate) inputs have no normal: keep the old vector
    // rather than fill it with NaN.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    out.x = static_cast<float>(nx / static_cast<double>(length));
    out.y = static_cast<float>(ny / static_cast<double>(length));
    out.z = static_cast<float>(nz / static_cast<double>(length));
}

Camera::Camera()
{
    direction = {0.0f, 0.0f, 1.0f};
    const double length = std::sqrt(static_cast<double>(direction.x) * direction.x +
                                    static_cast<double>(direction.y) * direction.y +
                                    static_cast<double>(direction.z) * direction.z);
    direction = {static_cast<float>(direction.x / length), static_cast<float>(direction.y / length),
                 static_cast<float>(direction.z / length)};
    target = {0.0f, 0.0f, 0.0f};
    right = {1.0f, 0.0f, 0.0f};
    up = {0.0f, 0.0f, 0.0f};
    // (0, 0, 1) x (1, 0, 0) = (0, 1, 0), the starting up.
    crossNormalized(direction, right, up);
}

void Camera::rotateAroundUp(double angle)
{
    // right comes from the up and direction left by the previous turn, before this turn moves the
    // direction.
    crossNormalized(up, direction, right);
    direction = rotated(direction, up, angle);
}

void Camera::rotateAroundRight(double angle)
{
    // up is rebuilt from the current direction and right, then only the direction turns about
    // right.
    crossNormalized(direction, right, up);
    direction = rotated(direction, right, angle);
}

EyePosition eyePosition(const Camera& cam, float distance)
{
    // Example: target at the origin, distance 5 and direction (0, 0, 1) put the eye at (0, 0, 5).
    return {cam.target.x + static_cast<double>(distance) * cam.direction.x,
            cam.target.y + static_cast<double>(distance) * cam.direction.y,
            cam.target.z + static_cast<double>(distance) * cam.direction.z};
}

namespace {

double length(const Vec3& v)
{
    return std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                     static_cast<double>(v.z) * v.z);
}

// A length off 1 by more than this is a hand-written vector, not a turned one.
const double unitSlack = 0.01;

void scaleToUnit(Vec3& v)
{
    const double l = length(v);
    // Length 1.005 is kept bit for bit; length 2 is divided by 2.
    if (std::fabs(l - 1.0) <= unitSlack)
        return;
    v = {static_cast<float>(v.x / l), static_cast<float>(v.y / l), static_cast<float>(v.z / l)};
}

}  // namespace

std::string checkCameraPose(CameraPose* pose)
{
    // Written as !(>=) so a NaN distance fails too; 0.5 fails with this message.
    if (!(pose->distance >= 1.0f))
        return "the distance is at least 1";
    if (!(length(pose->direction) > 0.0))
        return "the direction has no length";
    if (!(length(pose->up) > 0.0))
        return "the up vector has no length";
    scaleToUnit(pose->direction);
    scaleToUnit(pose->up);
    const Vec3& d = pose->direction;
    const Vec3& u = pose->up;
    const Vec3 across = {static_cast<float>(static_cast<double>(d.y) * u.z - static_cast<double>(d.z) * u.y),
                         static_cast<float>(static_cast<double>(d.z) * u.x - static_cast<double>(d.x) * u.z),
                         static_cast<float>(static_cast<double>(d.x) * u.y - static_cast<double>(d.y) * u.x)};
    // Both vectors are unit here, so a cross product under 1e-6 means they are parallel or
    // opposite within rounding and no right vector can be built.
    if (length(across) < 1e-6)
        return "the up vector lies along the direction";
    return "";
}

CameraPose cameraPose(const Camera& cam, float distance)
{
    CameraPose pose;
    pose.direction = cam.direction;
    pose.up = cam.up;
    pose.distance = distance;
    return pose;
}

void placeCamera(Camera& cam, float& distance, const CameraPose& pose)
{
    cam.direction = pose.direction;
    cam.up = pose.up;
    // right = up x direction; the default pose gives (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    crossNormalized(cam.up, cam.direction, cam.right);
    distance = pose.distance;
}
