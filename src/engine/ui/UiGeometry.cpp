/*
 * Builds shapes from closed rings of points joined into triangles, and reuses the triangles of
 * shapes whose arguments repeat. A drawing call packs its arguments, and Add either copies what is
 * kept at that place or runs the shape's own function, which writes into the batch. At the first
 * difference fresh_ takes over the matching start of kept_ and records every shape from there on,
 * until NewFrame swaps the two. The batch is separate from both records, so a frame may be moved
 * out in several pieces.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

uint8_t Channel(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

UiGeometry::Box Grown(UiGeometry::Box b, float d) {
    return {b.x - d, b.y - d, b.w + 2 * d, b.h + 2 * d};
}

}  // namespace

// Larger corners get more segments, within limits: radius 0 gives 3, radius 20 gives 8 + 3 = 11,
// and from about 63 on it stays at 28.
int UiGeometry::SegmentsFor(float radius) {
    return std::clamp(int(radius * 0.4f) + 3, 3, 28);
}

void UiGeometry::Ring(Box box, float radius, float offset, int segments,
                      std::vector<Vec2>& out) const {
    out.clear();
    Box b = Grown(box, offset);
    // The radius moves with the offset, which keeps the arcs of neighbouring rings concentric. It
    // stops at 0 when a ring shrinks past its corner, and at half the shorter side so that arcs do
    // not overlap.
    float r = std::max(0.0f, radius + offset);
    r = std::min(r, std::max(0.0f, std::min(b.w, b.h) * 0.5f));
    const Vec2 centres[4] = {{b.x + r, b.y + r},
                             {b.x + b.w - r, b.y + r},
                             {b.x + b.w - r, b.y + b.h - r},
                             {b.x + r, b.y + b.h - r}};
    // Top-left from the left edge up to the top edge, then clockwise around the box.
    const float starts[4] = {kPi, 1.5f * kPi, 0.0f, 0.5f * kPi};
    // Both ends of each arc are included; the straight edges are the gaps between one corner's
    // last point and the next one's first. With radius 0 a corner's points coincide but keep their
    // number, which Band relies on.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= segments; ++i) {
            float a = starts[c] + 0.5f * kPi * float(i) / float(segments);
            out.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
}

int UiGeometry::AddVertex(Vec2 p, Color c) {
    vertices_.push_back({p.x, p.y, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a), 0, 0});
    return int(vertices_.size()) - 1;
}

// Point i of one ring is joined to point i of the other, so both need the same segment count. The
// modulo closes the band at the last point.
void UiGeometry::Band(int firstA, int firstB, int count) {
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        indices_.insert(indices_.end(), {firstA + i, firstA + j, firstB + j});
        indices_.insert(indices_.end(), {firstA + i, firstB + j, firstB + i});
    }
}

void UiGeometry::NewFrame() {
    if (!rebuilding_ && next_ < kept_.shapes.size()) {
        // The last frame asked for fewer shapes than are kept: it was the kept ones' start.
        const Shape& end = kept_.shapes[next_];
        // `end` refers into kept_.shapes, so the triangles are cut by it before the shapes
        // themselves shrink.
        kept_.vertices.resize(end.firstVertex);
        kept_.indices.resize(end.firstIndex);
        kept_.shapes.resize(next_);
    }
    if (rebuilding_) std::swap(kept_, fresh_);
    rebuilding_ = false;
    next_ = 0;
    signature_ = FrameSignature();
}

// The unused places need a fixed value because the comparison and the signature read the whole
// array. Fills use it up: the kind, 5 floats for box and radius, 8 for two colours.
UiGeometry::Args UiGeometry::ArgsOf(Kind kind, std::initializer_list<float> values) {
    Args args{};  // what a shape does not use stays 0
    args[0] = float(kind);
    std::copy_n(values.begin(), std::min(values.size(), args.size() - 1), args.begin() + 1);
    return args;
}

void UiGeometry::Append(const Shape& shape, int base) {
    const auto v = kept_.vertices.begin() + std::ptrdiff_t(shape.firstVertex);
    vertices_.insert(vertices_.end(), v, v + std::ptrdiff_t(shape.vertexCount));
    const size_t at = indices_.size();
    indices_.resize(at + shape.indexCount);
    const int* src = kept_.indices.data() + shape.firstIndex;
    int* dst = indices_.data() + at;
    for (size_t k = 0; k < shape.indexCount; ++k) dst[k] = src[k] + base;
}

// Places are compared one by one, also during a rebuild: after A B C, a frame asking for A X C
// still copies C, while A X B C shifts B and C, so both are made anew. A shape that turns out
// invisible adds no triangles but still takes its place.
template <class Make>
void UiGeometry::Add(const Args& args, Make&& make) {
    signature_.Add(args.data(), sizeof args);
    const int firstVertex = int(vertices_.size());
    const size_t firstIndex = indices_.size();
    const bool same = next_ < kept_.shapes.size() &&
                      std::memcmp(kept_.shapes[next_].args.data(), args.data(), sizeof args) == 0;
    if (same) {
        Append(kept_.shapes[next_], firstVertex);
    } else {
        if (!rebuilding_) {
            // The first shape that differs: the kept ones before it start the new record.
            rebuilding_ = true;
            const bool more = next_ < kept_.shapes.size();
            const size_t v = more ? kept_.shapes[next_].firstVertex : kept_.vertices.size();
            const size_t i = more ? kept_.shapes[next_].firstIndex : kept_.indices.size();
            // kept_ stays as it is until NewFrame, because later places are still compared with it
            // and copied from it.
            fresh_.shapes.assign(kept_.shapes.begin(),
                                 kept_.shapes.begin() + std::ptrdiff_t(next_));
            fresh_.vertices.assign(kept_.vertices.begin(),
                                   kept_.vertices.begin() + std::ptrdiff_t(v));
            fresh_.indices.assign(kept_.indices.begin(), kept_.indices.begin() + std::ptrdiff_t(i));
        }
        make();
    }
    ++next_;
    if (!rebuilding_) return;
    fresh_.shapes.push_back({args, fresh_.vertices.size(), vertices_.size() - size_t(firstVertex),
                             fresh_.indices.size(), indices_.size() - firstIndex});
    fresh_.vertices.insert(fresh_.vertices.end(), vertices_.begin() + firstVertex, vertices_.end());
    // Batch indices count from the batch's start, kept ones from the shape's; Append adds the new
    // base back.
    for (size_t k = firstIndex; k < indices_.size(); ++k)
        fresh_.indices.push_back(indices_[k] - firstVertex);
}

void UiGeometry::FillShape(Box box, float radius, Color a, Color b, bool horizontal) {
    if (box.w <= 0 || box.h <= 0 || (a.a <= 0 && b.a <= 0)) return;
    int seg = SegmentsFor(radius);
    auto colourAt = [&](Vec2 p) {
        float t = horizontal ? (p.x - box.x) / box.w : (p.y - box.y) / box.h;
        return Lerp(a, b, Clamp01(t));
    };
    Vec2 centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    int c = AddVertex(centre, colourAt(centre));
    // Solid up to half a pixel inside the edge, clear half a pixel beyond it, so the edge itself
    // lies at half alpha. The outline is convex, so a fan from the centre covers it.
    Ring(box, radius, -0.5f, seg, ring_);
    int inner = int(vertices_.size());
    for (Vec2 p : ring_) AddVertex(p, colourAt(p));
    int n = int(ring_.size());
    for (int i = 0; i < n; ++i)
        indices_.insert(indices_.end(), {c, inner + i, inner + (i + 1) % n});
    Ring(box, radius, 0.5f, seg, ring_);
    int outer = int(vertices_.size());
    for (Vec2 p : ring_) AddVertex(p, colourAt(p).WithAlpha(0));
    Band(inner, outer, n);
}

void UiGeometry::FillRoundedRect(Box box, float radius, Color top, Color bottom) {
    const Args args = ArgsOf(kFill, {box.x, box.y, box.w, box.h, radius, top.r, top.g, top.b, top.a,
                                     bottom.r, bottom.g, bottom.b, bottom.a});
    Add(args, [&] { FillShape(box, radius, top, bottom, false); });
}

void UiGeometry::FillRoundedRectHorizontal(Box box, float radius, Color left, Color right) {
    const Args args = ArgsOf(kFillAcross, {box.x, box.y, box.w, box.h, radius, left.r, left.g,
                                           left.b, left.a, right.r, right.g, right.b, right.a});
    Add(args, [&] { FillShape(box, radius, left, right, true); });
}

void UiGeometry::StrokeRoundedRect(Box box, float radius, float width, Color color) {
    const Args args = ArgsOf(
        kStroke, {box.x, box.y, box.w, box.h, radius, width, color.r, color.g, color.b, color.a});
    Add(args, [&] { StrokeShape(box, radius, width, color); });
}

void UiGeometry::StrokeShape(Box box, float radius, float width, Color color) {
    if (width <= 0 || color.a <= 0 || box.w <= 0 || box.h <= 0) return;
    int seg = SegmentsFor(radius);
    // Thinner than a pixel: one pixel at a proportionally lower alpha.
    Color solid = width < 1 ? color.WithAlpha(color.a * width) : color;
    float w = std::max(width, 1.0f);
    float half = std::min(0.5f, w * 0.5f);
    // From outside in. Width 3 gives 0.5, -0.5, -2.5 and -3.5; width 1 gives 0.5, -0.5, -0.5 and
    // -1.5, where the solid band has no area and the two fades alone make the border.
    const float offsets[4] = {0.5f, -half, -w + half, -w - 0.5f};
    const Color colours[4] = {solid.WithAlpha(0), solid, solid, solid.WithAlpha(0)};
    int first[4];
    int n = 0;
    for (int k = 0; k < 4; ++k) {
        Ring(box, radius, offsets[k], seg, ring_);
        first[k] = int(vertices_.size());
        n = int(ring_.size());
        for (Vec2 p : ring_) AddVertex(p, colours[k]);
    }
    for (int k = 0; k < 3; ++k) Band(first[k], first[k + 1], n);
}

void UiGeometry::Shadow(Box box, float radius, float blur, Color color) {
    const Args args = ArgsOf(
        kShadow, {box.x, box.y, box.w, box.h, radius, blur, color.r, color.g, color.b, color.a});
    Add(args, [&] { ShadowShape(box, radius, blur, color); });
}

void UiGeometry::ShadowShape(Box box, float radius, float blur, Color color) {
    if (color.a <= 0 || box.w <= 0 || box.h <= 0) return;
    blur = std::max(blur, 1.0f);
    // One count for the three rings, as Band needs, taken from more than the outer ring's radius:
    // radius 8 and blur 24 give int(12.8) + 3 = 15.
    int seg = SegmentsFor(radius + blur);
    // Three rings give a falloff close to a blurred edge: full, about half at the edge, none.
    const float offsets[3] = {-blur * 0.5f, 0.0f, blur * 0.5f};
    const float alphas[3] = {1.0f, 0.42f, 0.0f};
    int first[3];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        Ring(box, radius, offsets[k], seg, ring_);
        first[k] = int(vertices_.size());
        n = int(ring_.size());
        for (Vec2 p : ring_) AddVertex(p, color.WithAlpha(color.a * alphas[k]));
    }
    Vec2 centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    int c = AddVertex(centre, color);
    for (int i = 0; i < n; ++i)
        indices_.insert(indices_.end(), {c, first[0] + i, first[0] + (i + 1) % n});
    Band(first[0], first[1], n);
    Band(first[1], first[2], n);
}

// With the radius at half the side the four corner centres meet in one point, which leaves a
// circle.
void UiGeometry::FillCircle(Vec2 center, float radius, Color color) {
    FillRoundedRect({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, radius, color,
                    color);
}

void UiGeometry::StrokeCircle(Vec2 center, float radius, float width, Color color) {
    StrokeRoundedRect({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, radius, width,
                      color);
}

void UiGeometry::Line(Vec2 a, Vec2 b, float width, Color color) {
    const Args args =
        ArgsOf(kLine, {a.x, a.y, b.x, b.y, width, color.r, color.g, color.b, color.a});
    Add(args, [&] { LineShape(a, b, width, color); });
}

void UiGeometry::LineShape(Vec2 a, Vec2 b, float width, Color color) {
    if (color.a <= 0 || width <= 0) return;
    Vec2 d = (b - a).Normalized();
    // Uses FillShape because FillRoundedRect would call Add inside Add and record a second shape
    // within this one.
    auto cap = [&](Vec2 c, float r) {
        FillShape({c.x - r, c.y - r, 2 * r, 2 * r}, r, color, color, false);
    };
    // Without a direction there is no normal to widen along, so the line becomes one dot.
    if (d.x == 0 && d.y == 0) {
        cap(a, width * 0.5f);
        return;
    }
    Vec2 n{-d.y, d.x};
    float h = width * 0.5f;
    // Across the line: fringe, solid, solid, fringe.
    const float across[4] = {h + 0.5f, h - 0.5f, -(h - 0.5f), -(h + 0.5f)};
    const float alpha[4] = {0, 1, 1, 0};
    int first = int(vertices_.size());
    for (int k = 0; k < 4; ++k) {
        AddVertex(a + n * across[k], color.WithAlpha(color.a * alpha[k]));
        AddVertex(b + n * across[k], color.WithAlpha(color.a * alpha[k]));
    }
    // Vertices come in pairs, the one at `a` first, so p and q are the `a` ends of neighbouring
    // rows. For width 4 the rows lie at 2.5, 1.5, -1.5 and -2.5.
    for (int k = 0; k < 3; ++k) {
        int p = first + 2 * k, q = first + 2 * (k + 1);
        indices_.insert(indices_.end(), {p, p + 1, q + 1, p, q + 1, q});
    }
    cap(a, h);
    cap(b, h);
}

// The indices are not shifted by what `vertices` already holds, so the caller has to note where
// this batch begins, as UiDrawOp::firstVertex does. The kept shapes and the place among them are
// untouched.
void UiGeometry::MoveTo(std::vector<DrawVertex>& vertices, std::vector<int>& indices) {
    vertices.insert(vertices.end(), vertices_.begin(), vertices_.end());
    indices.insert(indices.end(), indices_.begin(), indices_.end());
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
