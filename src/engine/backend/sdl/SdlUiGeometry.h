#pragma once
// Anti-aliased interface shapes as SDL_RenderGeometry triangles: rounded rectangles with
// gradients, borders, soft shadows, circles and round-capped lines.
//
// Coordinates are output pixels, origin top left, y down. Shapes collect in a batch that
// Flush draws in one call (in the order they were added) and empties; flush before drawing
// anything else (a texture, a new clip rectangle) so that the order on screen holds. Every
// edge gets a one-pixel fringe that fades to transparent, which is the anti-aliasing.

#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace eng {

class SdlUiGeometry {
public:
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
    };

    // A rounded rectangle (radius clamped to half the shorter side) filled with a gradient
    // from `top` to `bottom`, or from `left` to `right` with FillRoundedRectHorizontal.
    void FillRoundedRect(Box box, float radius, Color top, Color bottom);
    void FillRoundedRectHorizontal(Box box, float radius, Color left, Color right);
    // A border `width` pixels wide just inside the rounded rectangle's edge.
    void StrokeRoundedRect(Box box, float radius, float width, Color color);
    // A soft shadow: solid inside the box shrunk by blur/2, fading out to the box grown by
    // blur/2.
    void Shadow(Box box, float radius, float blur, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    void StrokeCircle(Vec2 center, float radius, float width, Color color);
    // A line with round caps.
    void Line(Vec2 a, Vec2 b, float width, Color color);

    bool Empty() const { return indices_.empty(); }
    // Draws the batch with alpha blending and empties it.
    void Flush(SDL_Renderer* renderer);
    // Appends the batch to `vertices` and `indices` (indices stay relative to the batch's
    // first vertex) and empties it.
    void MoveTo(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

private:
    // The outline of a rounded rectangle grown by `offset` (shrunk when negative), clockwise
    // from the top-left corner; always 4 × (segments + 1) points.
    void Ring(Box box, float radius, float offset, int segments, std::vector<Vec2>& out) const;
    static int SegmentsFor(float radius);
    int AddVertex(Vec2 p, Color c);
    // Triangles between two rings of equal length (a closed band).
    void Band(int firstA, int firstB, int count);
    void Fill(Box box, float radius, Color a, Color b, bool horizontal);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> ring_;
};

}  // namespace eng
