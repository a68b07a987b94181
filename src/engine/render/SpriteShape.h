#pragma once
// The procedural sprite shapes, drawn once into the sprite atlas (SpriteAtlas).
// Every shape is white; the renderer's tint colours it.

namespace eng {

enum class SpriteShape {
    Glow,         // a soft radial glow with a bright core (shots, bloom)
    Disc,         // a filled circle with a soft rim
    Ring,         // a thin circle outline
    RoundedRect,  // a filled rectangle with rounded corners (nine-sliced when drawn)
    Spark,        // a streak along x, bright in the middle, fading to both ends
    Solid,        // a plain white square
    LineProfile,  // white with soft edges across y: the cross-section of lines
};

constexpr int kSpriteShapeCount = 7;

}  // namespace eng
