/*
 * Rasterises each sprite shape at four sizes into one white image whose alpha channel holds the
 * shape, and hands out the texture rectangles of the copies. The constructor gives each shape its
 * own row and walks along it, drawing a copy with DrawShape and storing its rectangle in uv_.
 * DrawShape averages ShapeAlpha over sub-pixel samples. Uv then only looks up uv_, which is not
 * written again after construction.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace eng {
namespace {

constexpr int kPad = 2;
constexpr int kAtlasWidth = 256;
constexpr int kRowHeight = SpriteAtlas::kLargest + kPad;
constexpr int kAtlasHeight = 1024;
// Seven rows of 130 pixels take 910 of the 1024. The width has no such check: a row uses 128 + 64
// + 32 + 16 plus four pads, 248 of 256, so another level or a larger kLargest means revisiting
// kAtlasWidth.
static_assert(kRowHeight * kSpriteShapeCount <= kAtlasHeight);

float Smoothstep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Coverage of a shape at (x, y) in −1..1 across the cell; `px` is one pixel in those units.
float ShapeAlpha(SpriteShape shape, float x, float y, float px) {
    float r = std::sqrt(x * x + y * y);
    switch (shape) {
        case SpriteShape::Glow: {
            float q = r < 1.0f ? 1.0f - r * r : 0.0f;
            float halo = q * q;
            float core = std::exp(-(r * r) / (0.2f * 0.2f));
            return Clamp01(0.6f * halo + 0.5f * core);
        }
        case SpriteShape::Disc:
            // The rim ramp is 1.5 pixels of the copy being drawn, so small copies get a wider ramp
            // in cell units: 0.19 at 16 pixels against 0.02 at 128. It ends at 0.97, inside the
            // cell, so the circle is not cut by the border.
            return 1.0f - Smoothstep(0.97f - 1.5f * px, 0.97f, r);
        case SpriteShape::Ring: {
            float outer = 1.0f - Smoothstep(0.97f - 1.5f * px, 0.97f, r);
            float inner = Smoothstep(0.80f, 0.80f + 1.5f * px, r);
            return outer * inner;
        }
        case SpriteShape::RoundedRect: {
            // Corner radius 0.5 of the −1..1 cell: a quarter of the copy's width.
            const float rc = 0.5f;
            float qx = std::max(std::fabs(x) - (1.0f - rc), 0.0f);
            float qy = std::max(std::fabs(y) - (1.0f - rc), 0.0f);
            float d = std::sqrt(qx * qx + qy * qy);
            return 1.0f - Smoothstep(rc - 1.5f * px, rc, d);
        }
        case SpriteShape::Spark: {
            float along = std::max(0.0f, 1.0f - std::fabs(x));
            float across = std::exp(-(y * y) / (0.38f * 0.38f));
            return Clamp01(std::pow(along, 0.8f) * across * 1.15f);
        }
        case SpriteShape::Solid:
            return 1.0f;
        case SpriteShape::LineProfile:
            return 1.0f - Smoothstep(0.55f, 1.0f, std::fabs(y));
    }
    return 0.0f;
}

void DrawShape(Image& img, SpriteShape shape, int x0, int y0, int size) {
    const int ss = 4;  // samples per axis, for smooth edges at every size
    const float px = 2.0f / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    float fx = (float(x) + (float(sx) + 0.5f) / ss) * px - 1.0f;
                    float fy = (float(y) + (float(sy) + 0.5f) / ss) * px - 1.0f;
                    sum += ShapeAlpha(shape, fx, fy, px);
                }
            uint8_t* p = img.At(x0 + x, y0 + y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(Clamp01(sum / float(ss * ss)) * 255.0f));
        }
}

}  // namespace

const SpriteAtlas& SpriteAtlas::Get() {
    // Built by the first call; the language guarantees that concurrent first calls construct it
    // once.
    static const SpriteAtlas atlas;
    return atlas;
}

SpriteAtlas::SpriteAtlas() : image_(kAtlasWidth, kAtlasHeight) {
    // Transparent white everywhere, so filtering at the cell borders never darkens.
    for (size_t i = 0; i < image_.rgba.size(); i += 4)
        image_.rgba[i] = image_.rgba[i + 1] = image_.rgba[i + 2] = 255;
    for (int s = 0; s < kSpriteShapeCount; ++s) {
        int x = 0;
        int y = s * kRowHeight;
        int size = kLargest;
        for (int level = 0; level < kLevels; ++level) {
            DrawShape(image_, SpriteShape(s), x, y, size);
            // Half a texel in, so that linear filtering stays inside the copy.
            const float hx = 0.5f / kAtlasWidth, hy = 0.5f / kAtlasHeight;
            uv_[s][level] = {float(x) / kAtlasWidth + hx, float(y) / kAtlasHeight + hy,
                             float(x + size) / kAtlasWidth - hx,
                             float(y + size) / kAtlasHeight - hy};
            x += size + kPad;
            size /= 2;
        }
    }
}

UvRect SpriteAtlas::Uv(SpriteShape shape, float screenPixels) const {
    int level = 0;
    float size = float(kLargest);
    // Halves while the next smaller copy still covers the request, so a copy is shrunk rather than
    // enlarged. For 50 pixels, 64 is enough and 32 is not, giving level 1. Above 128 pixels level
    // 0 is stretched; at 16 or fewer the last level is used.
    while (level + 1 < kLevels && size * 0.5f >= screenPixels) {
        size *= 0.5f;
        ++level;
    }
    return uv_[int(shape)][level];
}

}  // namespace eng
