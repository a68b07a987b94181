/*
 * Each canvas joins a per-game list when constructed and leaves it when destroyed; ActiveCanvases
 * filters and sorts that list, while Scale and Size read the screen afresh on each call.
 */
#include "engine/ui/Canvas.h"
#include "engine/core/Context.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Object.h"

namespace eng {
namespace {
// Every live canvas in creation order; components live on the main thread only.
// The current game's canvases.
struct GameCanvases {
    std::vector<Canvas*> all;
};
std::vector<Canvas*>& Registry() {
    return Context::Current().Get<GameCanvases>().all;
}
}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    // The game that was current at construction must be current here too, or its list keeps a
    // dangling pointer.
    std::erase(Registry(), this);
}

float Canvas::Scale() const {
    // At least 1, so a zero-sized screen cannot make the scale 0, which Size divides by.
    float w = float(std::max(Screen::Width(), 1));
    float h = float(std::max(Screen::Height(), 1));
    float rw = std::max(referenceResolution.x, 1.0f);
    float rh = std::max(referenceResolution.y, 1.0f);
    // A 540 x 1200 screen with the default reference gives min(0.5, 0.625) = 0.5, and Size then
    // 1080 x 2400.
    return std::min(w / rw, h / rh);
}

Vec2 Canvas::Size() const {
    float s = Scale();
    return {float(std::max(Screen::Width(), 1)) / s, float(std::max(Screen::Height(), 1)) / s};
}

std::vector<Canvas*> Canvas::ActiveCanvases(const Scene& scene) {
    std::vector<Canvas*> found;
    for (Canvas* c : Registry())
        if (&c->GetScene() == &scene && c->GetObject().ActiveInHierarchy() &&
            !c->GetObject().IsDestroying())
            found.push_back(c);
    // Stable, so equal sort orders stay in creation order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return found;
}

}  // namespace eng
