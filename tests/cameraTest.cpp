#include <gtest/gtest.h>

#include <cmath>

#include "view/camera.h"

namespace {

// Exact comparison (only the sign of a zero may differ): the camera's
// rounding points are part of its behaviour, and EXPECT_FLOAT_EQ's 4-ulp
// tolerance would hide a lost rounding.
void expectBits(const Vec3& actual, float x, float y, float z)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

float f(double value)
{
    return static_cast<float>(value);
}

}  // namespace

TEST(Camera, DefaultPoseLooksAtTheOriginFromFiveUnitsUp)
{
    const Camera cam;
    expectBits(cam.target, 0, 0, 0);
    expectBits(cam.direction, 0, 0, 1);
    expectBits(cam.up, 0, 1, 0);
    expectBits(cam.right, 1, 0, 0);
    const EyePosition eye = eyePosition(cam, 5.0f);
    EXPECT_EQ(eye.x, 0.0);
    EXPECT_EQ(eye.y, 0.0);
    EXPECT_EQ(eye.z, 5.0);
}

TEST(Camera, ZeroTurnAboutUpKeepsDirectionButRecomputesRight)
{
    Camera cam;
    cam.direction = {0.6f, 0.0f, 0.8f};
    cam.right = {7.0f, 7.0f, 7.0f};
    cam.rotateAroundUp(0.0);
    expectBits(cam.direction, 0.6f, 0.0f, 0.8f);
    // up x direction = (0.8, 0, -0.6), already of unit length in float.
    Vec3 expected{};
    crossNormalized(cam.up, cam.direction, expected);
    expectBits(cam.right, expected.x, expected.y, expected.z);
    EXPECT_NEAR(cam.right.x, 0.8f, 1e-6f);
    EXPECT_NEAR(cam.right.z, -0.6f, 1e-6f);
}

// One drag event from the default pose: a turn about up by theta, then about
// right by phi. Up and right trail the direction and stay at their defaults.
TEST(Camera, UpThenRightPairFromDefaultPose)
{
    const double angles[][2] = {{0.3, 0.2}, {-1.1, 0.7}, {0.02, -0.04}, {2.5, -1.3}, {-0.9, 3.0}};
    for (const auto& a : angles) {
        const double theta = a[0];
        const double phi = a[1];
        Camera cam;
        cam.rotateAroundUp(theta);
        cam.rotateAroundRight(phi);
        SCOPED_TRACE(testing::Message() << "theta " << theta << " phi " << phi);
        const float st = f(std::sin(theta));
        const float ct = f(std::cos(theta));
        const float sp = f(std::sin(phi));
        const float cp = f(std::cos(phi));
        expectBits(cam.direction, st, f(-static_cast<double>(sp) * ct),
                   f(static_cast<double>(cp) * ct));
        EXPECT_NEAR(cam.direction.y, -std::sin(phi) * std::cos(theta), 1e-6);
        expectBits(cam.right, 1, 0, 0);
        if (ct > 0)
            expectBits(cam.up, 0, 1, 0);
    }
}

// 79 pixels of horizontal movement turn by 1.58 rad, just over a quarter
// turn, so the up vector computed on the next turn flips; 78 pixels do not.
TEST(Camera, AHorizontalMoveOf79PixelsTurnsTheViewUpsideDown)
{
    for (int pixels : {78, 79, -78, -79}) {
        Camera cam;
        cam.rotateAroundUp(pixels / 50.0);
        cam.rotateAroundRight(0.0);
        const bool flipped = std::abs(pixels) == 79;
        SCOPED_TRACE(pixels);
        EXPECT_EQ(cam.up.y, flipped ? -1.0f : 1.0f);
        EXPECT_EQ(cam.up.x, 0.0f);
        EXPECT_EQ(cam.up.z, 0.0f);
    }
}

TEST(Camera, CrossNormalizedRoundsToUnitLength)
{
    Vec3 out{};
    crossNormalized({3, 0, 0}, {0, 4, 0}, out);
    expectBits(out, 0, 0, 1);
    crossNormalized({1, 2, 3}, {-2, 0.5f, 4}, out);
    // (6.5, -10, 4.5): length 12.7475..., each component rounded once more.
    const float n[3] = {6.5f, -10.0f, 4.5f};
    const float length = f(std::sqrt(static_cast<double>(f(6.5 * 6.5 + 100.0 + 4.5 * 4.5))));
    expectBits(out, f(n[0] / static_cast<double>(length)), f(n[1] / static_cast<double>(length)),
               f(n[2] / static_cast<double>(length)));
}

TEST(Camera, CrossNormalizedOfParallelVectorsLeavesTheOutputAlone)
{
    const Vec3 cases[][2] = {
        {{0, 0, 1}, {0, 0, 1}},
        {{0, 1, 0}, {0, -2, 0}},
        {{0, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        Vec3 out{0.25f, 0.5f, 0.75f};
        crossNormalized(c[0], c[1], out);
        expectBits(out, 0.25f, 0.5f, 0.75f);
    }
}

TEST(Camera, TurningOverThePoleWithUpAlongTheDirectionStaysFinite)
{
    Camera cam;
    // Direction and up made parallel: the new right would be 0/0.
    cam.direction = {0, 1, 0};
    cam.rotateAroundUp(0.5);
    cam.rotateAroundRight(0.5);
    for (float v : {cam.direction.x, cam.direction.y, cam.direction.z, cam.up.x, cam.up.y, cam.up.z,
                    cam.right.x, cam.right.y, cam.right.z})
        EXPECT_TRUE(std::isfinite(v));
}

TEST(Camera, EyePositionIsComputedInDoublePrecision)
{
    Camera cam;
    cam.direction = {0.1f, 0.2f, 0.3f};
    const EyePosition eye = eyePosition(cam, 3.3f);
    EXPECT_EQ(eye.x, static_cast<double>(3.3f) * static_cast<double>(0.1f));
    EXPECT_EQ(eye.y, static_cast<double>(3.3f) * static_cast<double>(0.2f));
    EXPECT_EQ(eye.z, static_cast<double>(3.3f) * static_cast<double>(0.3f));
}

// A drag of six events from the default pose, against values worked out
// independently with the same rounding points (a double-precision script
// rounding to single where the camera does). Any lost or extra rounding, or a
// reordered sum, moves at least one of these bits.
TEST(Camera, DragSequenceMatchesReferenceBits)
{
    const int moves[][2] = {{13, -7}, {-40, 22}, {5, 31}, {-3, -3}, {88, -12}, {0, 17}};
    Camera cam;
    for (const auto& m : moves) {
        cam.rotateAroundUp(m[0] / 50.0);
        cam.rotateAroundRight(m[1] / 50.0);
    }
    expectBits(cam.direction, 0x1.6b55fap-1f, 0x1.a82114p-2f, 0x1.23d246p-1f);
    expectBits(cam.up, 0x1.b3dab8p-2f, -0x1.e3690ep-2f, -0x1.8b4288p-1f);
    expectBits(cam.right, 0x1.b864fcp-5f, -0x1.ad46e6p-1f, 0x1.15aec6p-1f);
}

// A camera placed from another's direction, up and distance shows the same
// picture (the eye and the look-at's up are the same bits) and goes on
// turning exactly as the other does: `right` is recomputed by the first turn
// of every drag anyway.
TEST(Camera, APlacedPoseTurnsOnLikeTheCameraItCameFrom)
{
    Camera dragged;
    const int moves[][2] = {{13, -7}, {-4, 22}, {31, 5}, {0, -9}, {-58, 3}};
    for (const auto& move : moves) {
        dragged.rotateAroundUp(move[0] / 50.0);
        dragged.rotateAroundRight(move[1] / 50.0);
    }
    const float distance = 7.3f;
    CameraPose pose = cameraPose(dragged, distance);
    ASSERT_EQ(checkCameraPose(&pose), "");
    Camera placed;
    float placedDistance = 5.0f;
    placeCamera(placed, placedDistance, pose);
    EXPECT_EQ(placedDistance, distance);
    expectBits(placed.direction, dragged.direction.x, dragged.direction.y, dragged.direction.z);
    expectBits(placed.up, dragged.up.x, dragged.up.y, dragged.up.z);
    for (const auto& move : moves) {
        dragged.rotateAroundUp(move[1] / 50.0);
        dragged.rotateAroundRight(move[0] / 50.0);
        placed.rotateAroundUp(move[1] / 50.0);
        placed.rotateAroundRight(move[0] / 50.0);
        expectBits(placed.direction, dragged.direction.x, dragged.direction.y, dragged.direction.z);
        expectBits(placed.up, dragged.up.x, dragged.up.y, dragged.up.z);
        expectBits(placed.right, dragged.right.x, dragged.right.y, dragged.right.z);
    }
}
