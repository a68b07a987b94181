// The orthographic camera: screen pixels to world units and back, and Main().
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// The screen size is static and outlives a test, so it is set before and put back after each one.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Set(540, 960, 160); }
    void TearDown() override { Screen::Set(540, 960, 160); }
    Camera* MakeCamera(Vec3 at, float size) {
        Object* o = scene.CreateObject("Main Camera");
        o->SetPosition(at);
        auto* c = o->AddComponent<Camera>();
        // Half the visible height in world units; the width follows from the screen.
        c->orthographicSize = size;
        return c;
    }
    Scene scene;
};

TEST_F(CameraTest, MapsScreenCornersToTheVisibleRectangle) {
    // 9:16 screen, size 16: the field is ±9 × ±16 around the camera at (2, 1).
    Camera* cam = MakeCamera({2, 1, 10}, 16);
    // 16 × 540 / 960 = 9.
    EXPECT_FLOAT_EQ(cam->HalfWidth(), 9.0f);
    struct Case {
        Vec3 pixels;
        Vec3 world;
    } cases[] = {
        {{0, 0, 10}, {-7, -15, 0}},     // bottom left, on the play field
        {{540, 960, 10}, {11, 17, 0}},  // top right
        {{270, 480, 10}, {2, 1, 0}},    // the centre
        {{135, 720, 0}, {-2.5f, 9, 10}},
    };
    for (const Case& c : cases) {
        // Pixel (135, 720) lies a quarter across and three quarters up: x = 2 - 9 + 0.25 × 18 =
        // -2.5 and y = 1 - 16 + 0.75 × 32 = 9. Depth counts down from the camera's z of 10, so
        // pixel z 0 gives 10.
        Vec3 w = cam->ScreenToWorld(c.pixels);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        Vec3 back = cam->WorldToScreen(w);
        EXPECT_NEAR(back.x, c.pixels.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixels.y, 1e-3f);
        EXPECT_NEAR(back.z, c.pixels.z, 1e-4f);
    }
}

TEST_F(CameraTest, WidthFollowsTheScreenProportions) {
    Camera* cam = MakeCamera({0, 0, 10}, 10);
    // Resized after the camera was made, so a width stored at creation would fail.
    Screen::Set(1000, 1000, 160);
    EXPECT_FLOAT_EQ(cam->HalfWidth(), 10.0f);
    EXPECT_NEAR(cam->ScreenToWorld({1000, 0, 10}).x, 10.0f, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    Camera* first = MakeCamera({}, 5);
    Camera* tagged = MakeCamera({}, 5);
    // Without a tag, the camera made first wins.
    EXPECT_EQ(Camera::Main(), first);
    tagged->GetObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    first->GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraLifetimeTest, DestroyedCameraIsNoLongerMain) {
    Scene scene;
    Object* o = scene.CreateObject("Main Camera");
    o->AddComponent<Camera>();
    ASSERT_NE(Camera::Main(), nullptr);
    scene.Destroy(o);
    // The check waits for a step, so it does not require Destroy to act at once.
    scene.Step(0.1f);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace eng
