#pragma once
// What the world painter hands to a backend: coloured, optionally textured
// triangles in target pixels (origin top left, y down), grouped into batches that
// share one texture and one blending, in drawing order.
//
// DrawVertex has the layout of SDL_Vertex (position, 8-bit colour, texture
// coordinates), so the SDL backend passes the arrays on without copying.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

enum class DrawTexture : uint8_t { None, Atlas };
// Layer: alpha blending onto a transparent layer, keeping its alpha; the layer's colours
// come out premultiplied, ready to be laid over an opaque picture (SoftRasterizer::Over).
enum class DrawBlend : uint8_t { Opaque, Alpha, Add, Layer };

struct DrawBatch {
    DrawTexture texture;
    DrawBlend blend;
    int firstIndex;
    int indexCount;
};

struct PackedColor {
    uint8_t r, g, b, a;
};

// Clamps each component to 0..1 and packs it into 8 bits.
inline PackedColor Pack(Color c) {
    auto q = [](float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

class DrawList {
public:
    void Clear();

    // Following triangles use this texture and blending (a new batch when it changes).
    void SetState(DrawTexture texture, DrawBlend blend);

    // Appends a vertex; returns its index.
    int AddVertex(float x, float y, PackedColor c, float u = 0, float v = 0) {
        vertices.push_back({x, y, c.r, c.g, c.b, c.a, u, v});
        return int(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) {
        indices.insert(indices.end(), {a, b, c});
        batches.back().indexCount += 3;
    }
    // Two triangles a-b-c and a-c-d.
    void AddQuad(int a, int b, int c, int d) {
        indices.insert(indices.end(), {a, b, c, a, c, d});
        batches.back().indexCount += 6;
    }

    Color clearColor = Color::Black();
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
};

}  // namespace eng
