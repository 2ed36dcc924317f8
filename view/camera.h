#pragma once

#include <string>

struct Vec3 {
    float x, y, z;
};

// An orbit camera: a unit direction from the target toward the eye, with up
// and right vectors that trail the direction by one turn.
class Camera {
public:
    Vec3 target;
    Vec3 direction;
    Vec3 up;
    Vec3 right;

    Camera();
    void rotateAroundUp(double angle);
    void rotateAroundRight(double angle);
};

// out = normalised a x b; out is left unchanged when a and b are parallel.
void crossNormalized(const Vec3& a, const Vec3& b, Vec3& out);

struct EyePosition {
    double x, y, z;
};

// target + cameraDistance * direction, in double precision.
EyePosition eyePosition(const Camera& cam, float distance);

extern Camera camera;
extern float cameraDistance;

// Where the eye is: the unit direction from the target toward it, the up
// vector and the distance, which is all a picture takes from the camera.
struct CameraPose {
    Vec3 direction = {0.0f, 0.0f, 1.0f};
    Vec3 up = {0.0f, 1.0f, 0.0f};
    float distance = 5.0f;
};

// Empty when the camera can take the pose; otherwise why not. A direction or
// up vector whose length is not 1 (within 1 %) is scaled to length 1; one
// within it is kept to the bit, as a turned camera's are.
std::string checkCameraPose(CameraPose* pose);
CameraPose cameraPose(const Camera& cam, float distance);
// `right` follows from up and direction, as the first turn of a drag makes it.
void placeCamera(Camera& cam, float& distance, const CameraPose& pose);
