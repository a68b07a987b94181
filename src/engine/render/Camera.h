#pragma once
// The orthographic camera.
//
// It looks down −z at the play field (the plane z = 0), centred on its object's
// position; its rotation is not used. `orthographicSize` is half the visible height
// in world units; the visible width follows the screen's proportions, so the
// visible half-width is orthographicSize × Screen::Width() / Screen::Height().
//
// Screen coordinates are pixels of the play area (Screen::Width() × Height()),
// origin at the bottom left, y up, as Input reports touches. A screen point's z is
// its distance in front of the camera: ScreenToWorld gives world z = camera z − z,
// and WorldToScreen gives z = camera z − world z. So with the camera at z = 10,
// ScreenToWorld({px, py, 10}) lies on the play field.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The camera the game sees through: among the live cameras of the current scene
    // on active objects, the first created one tagged "MainCamera", else the first
    // created one; null when there is none.
    static Camera* Main();

    float orthographicSize = 5.0f;  // world units, > 0
    // Deep space, a very dark blue: the default colour the world is cleared to.
    static constexpr Color kDeepSpace{0.012f, 0.016f, 0.045f, 1.0f};
    Color backgroundColor = kDeepSpace;

    // Screen width over height.
    static float Aspect();
    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const { return orthographicSize * Aspect(); }

    Vec3 ScreenToWorld(Vec3 pixels) const;
    Vec3 WorldToScreen(Vec3 world) const;
};

}  // namespace eng
