#pragma once
// The base of every component that draws in the world: meshes, sprites, lines and
// particle systems.
//
// Draw order: by `sortingOrder` (lower first, so higher draws on top); inside one
// sorting order, particle systems, then meshes, then sprites, then lines; inside
// those, in creation order, the alpha-blended ones before the additive ones
// (additive light adds up in any order; meshes: see WorldPainter for their depth
// sort). An inactive object, or a renderer with `enabled` false, draws nothing.

#include "engine/scene/Component.h"

namespace eng {

class Renderer : public Component {
public:
    enum class Kind { Particles = 0, Mesh = 1, Sprite = 2, Line = 3 };

    explicit Renderer(Kind kind) : kind_(kind) {}
    Kind RenderKind() const { return kind_; }

    bool enabled = true;
    int sortingOrder = 0;

private:
    Kind kind_;
};

}  // namespace eng
