/*
 * Keeps a per-context list of cameras, picks the main one from it, and converts between screen
 * pixels and world units. The conversions map pixels to -1..1 across the screen and scale by the
 * half extents, so each undoes the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Context.h"

#include <algorithm>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {
// Every live camera of the current game, in creation order.
struct GameCameras {
    std::vector<Camera*> cameras{};
};
std::vector<Camera*>& Cameras() {
    return Context::Current().Get<GameCameras>().cameras;
}
}  // namespace

Camera::Camera() {
    Cameras().push_back(this);
}

// The list holds bare pointers, so the context current at construction must be current here too,
// or the entry stays behind.
Camera::~Camera() {
    auto& all = Cameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::Main() {
    Scene* scene = Scene::Current();
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        const Object& o = c->GetObject();
        // With no current scene, cameras of every scene qualify.
        if (scene && &o.GetScene() != scene) continue;
        if (o.IsDestroying() || !o.ActiveInHierarchy()) continue;
        if (o.Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::Aspect() {
    int h = Screen::Height();
    return h > 0 ? float(Screen::Width()) / float(h) : 1.0f;
}

Vec3 Camera::ScreenToWorld(Vec3 pixels) const {
    Vec3 c = GetObject().Position();
    float w = float(std::max(1, Screen::Width()));
    float h = float(std::max(1, Screen::Height()));
    // On an 800-pixel-wide screen, pixel x 600 gives 600 / 800 * 2 - 1 = 0.5, half of HalfWidth()
    // right of the camera.
    return {c.x + (pixels.x / w * 2.0f - 1.0f) * HalfWidth(),
            c.y + (pixels.y / h * 2.0f - 1.0f) * HalfHeight(), c.z - pixels.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    Vec3 c = GetObject().Position();
    float w = float(std::max(1, Screen::Width()));
    float h = float(std::max(1, Screen::Height()));
    return {((world.x - c.x) / HalfWidth() + 1.0f) * 0.5f * w,
            ((world.y - c.y) / HalfHeight() + 1.0f) * 0.5f * h, c.z - world.z};
}

}  // namespace eng
