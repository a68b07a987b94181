#pragma once
// The sprite atlas: every procedural sprite shape drawn once into one white RGBA
// image, so that all sprites and particles of one blending can be drawn together.
//
// Each shape has a chain of smaller copies (128, 64, 32, 16 pixels); the painter
// takes the copy nearest above the size on the screen, which keeps small sprites
// smooth even where the renderer samples the nearest texel. The image is made on
// first use and never changes; the backend uploads it once as a texture.

#include "engine/render/Image.h"
#include "engine/render/SpriteShape.h"

namespace eng {

// A rectangle of texture coordinates, 0..1 over the atlas.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class SpriteAtlas {
public:
    static constexpr int kLevels = 4;
    static constexpr int kLargest = 128;  // pixels of the largest copy

    static const SpriteAtlas& Get();

    const Image& Pixels() const { return image_; }
    // The copy of `shape` for a sprite about `screenPixels` across on the target.
    UvRect Uv(SpriteShape shape, float screenPixels) const;
    // The largest copy.
    UvRect Uv(SpriteShape shape) const { return uv_[int(shape)][0]; }
    // Width of the rounded-rect shape's corner, as a fraction of its copy (for nine-slicing).
    static constexpr float kCornerFraction = 0.25f;

private:
    SpriteAtlas();
    Image image_;
    UvRect uv_[kSpriteShapeCount][kLevels];
};

}  // namespace eng
