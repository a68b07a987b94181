#pragma once
// Anti-aliased interface shapes as triangles any backend can draw (DrawVertex): rounded
// rectangles with gradients, borders, soft shadows, circles and round-capped lines.
//
// Coordinates are output pixels, origin top left, y down. Shapes collect in a batch that
// MoveTo hands on (in the order they were added, drawn with alpha blending) and empties; move
// it before anything else is drawn (a label, a new clip rectangle) so that the order holds. Every
// edge gets a one-pixel fringe that fades to transparent, which is the anti-aliasing.
//
// Shapes are kept from one frame to the next: a shape asked for with the same arguments as
// the one at the same place in the last frame is copied from it, not made again, so an
// interface that stands still costs a copy of its triangles. Call NewFrame as each frame
// begins; Signature signs the frame's shapes so far (equal signatures, equal triangles).

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameSignature.h"

namespace eng {

class UiGeometry {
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
    // The start of a frame: the shapes the last frame asked for become those a shape may be
    // copied from.
    void NewFrame();
    uint64_t Signature() const { return signature_.Value(); }
    // Appends the batch to `vertices` and `indices` (indices stay relative to the batch's
    // first vertex) and empties it.
    void MoveTo(std::vector<DrawVertex>& vertices, std::vector<int>& indices);

private:
    // A shape's kind and arguments, compared bit for bit.
    using Args = std::array<float, 14>;
    enum Kind : int { kFill, kFillAcross, kStroke, kShadow, kLine };
    // Shapes in the order they were asked for: each one's arguments and its triangles
    // (indices from the shape's first vertex).
    struct Shape {
        Args args;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    struct Frame {
        std::vector<Shape> shapes;
        std::vector<DrawVertex> vertices;
        std::vector<int> indices;
    };
    // Adds the shape `args` names: copied from the last frame's shape at this place when
    // that had the same arguments, else made by `make`.
    template <class Make>
    void Add(const Args& args, Make&& make);
    // A kept shape's triangles appended to the batch, their indices moved to start at `base`.
    void Append(const Shape& shape, int base);
    // The arguments of a shape of `kind`.
    static Args ArgsOf(Kind kind, std::initializer_list<float> values);
    void FillShape(Box box, float radius, Color a, Color b, bool horizontal);
    void StrokeShape(Box box, float radius, float width, Color color);
    void ShadowShape(Box box, float radius, float blur, Color color);
    void LineShape(Vec2 a, Vec2 b, float width, Color color);

    // The outline of a rounded rectangle grown by `offset` (shrunk when negative), clockwise
    // from the top-left corner; always 4 × (segments + 1) points.
    void Ring(Box box, float radius, float offset, int segments, std::vector<Vec2>& out) const;
    static int SegmentsFor(float radius);
    int AddVertex(Vec2 p, Color c);
    // Triangles between two rings of equal length (a closed band).
    void Band(int firstA, int firstB, int count);

    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> ring_;
    // The shapes kept, in the order the last frames asked for them; while a frame asks for
    // others, the record that replaces them at its end.
    Frame kept_, fresh_;
    bool rebuilding_ = false;
    size_t next_ = 0;  // the place among the kept shapes of the next one asked for
    FrameSignature signature_;
};

}  // namespace eng
