#pragma once
// Draws one procedural sprite shape as a quad, tinted, alpha blended or added.
//
// The quad is centred on the object, `size` world units wide and high before the
// object's scale, turned by the object's angle about z (the round shapes, Glow, Disc and
// Ring, look the same at any angle and are drawn unturned). Additive sprites add their
// light onto what is behind them (glowing shots); inside one sorting order they draw
// after the alpha-blended sprites (additive light adds up in any order).

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteShape.h"

namespace eng {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(Kind::Sprite) {}
    explicit SpriteRenderer(SpriteShape s) : Renderer(Kind::Sprite), shape(s) {}

    SpriteShape shape = SpriteShape::Glow;
    Color color = Color::White();  // tint; alpha scales the opacity (or the added light)
    Vec2 size{1, 1};               // world units
    bool additive = false;
    // An additive Glow gets a small whitish core on top, so a tinted shot looks hot.
    bool whiteCore = true;
    // Corner radius of a RoundedRect, world units (clamped to half the shorter side).
    float cornerRadius = 0.25f;
};

}  // namespace eng
