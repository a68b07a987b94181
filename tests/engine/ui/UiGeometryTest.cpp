// The interface's shapes kept from frame to frame: whatever a frame asks for, in whatever
// order, its triangles and signature are those a geometry with no past gives.
#include "engine/ui/UiGeometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace eng {
namespace {

using Box = UiGeometry::Box;

struct Batch {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    uint64_t signature = 0;
};

// Replays the shapes into g as one frame and captures the result. With a long-lived g, anything it
// retains from earlier calls can affect this one. The signature is read before MoveTo hands the
// triangles over to the batch.
Batch Draw(UiGeometry& g, const std::vector<std::function<void(UiGeometry&)>>& shapes) {
    g.NewFrame();
    for (const auto& shape : shapes) shape(g);
    Batch b;
    b.signature = g.Signature();
    g.MoveTo(b.vertices, b.indices);
    return b;
}

// Compares vertices byte for byte, with no tolerance, so even 0.0f and -0.0f differ. The empty
// check keeps null data() pointers out of memcmp.
bool Same(const Batch& a, const Batch& b) {
    return a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
           (a.vertices.empty() || std::memcmp(a.vertices.data(), b.vertices.data(),
                                              a.vertices.size() * sizeof(DrawVertex)) == 0);
}

TEST(UiGeometry, KeptShapesGiveTheTrianglesOfShapesMadeAfresh) {
    const Color blue{0.2f, 0.3f, 0.9f, 1}, white{1, 1, 1, 0.8f};
    auto button = [&](float y) {
        // Copies y, since the closure outlives the call that made it.
        return [=](UiGeometry& g) {
            g.Shadow({10, y + 2, 200, 40}, 12, 6, {0, 0, 0, 0.5f});
            g.FillRoundedRect({10, y, 200, 40}, 12, blue, white);
            g.StrokeRoundedRect({10, y, 200, 40}, 12, 2, white);
        };
    };
    auto knob = [&](UiGeometry& g) {
        g.FillCircle({50, 50}, 9, white);
        g.Line({10, 10}, {40, 30}, 3, blue);
    };
    using Frame = std::vector<std::function<void(UiGeometry&)>>;
    // Order matters: each frame is drawn over what the previous ones left in the kept geometry.
    const Frame frames[] = {
        {button(0), button(50), knob},
        {button(0), button(50), knob},        // the same again
        {button(0), button(55), knob},        // one moved in the middle
        {button(0), button(55)},              // fewer
        {button(0), button(55), knob, knob},  // more
        {knob, button(0)},                    // another order
        {},                                   // nothing
        {button(0), button(55), knob},
    };
    UiGeometry kept;
    Batch last;
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        // Rebuilt on every pass, so it has no past and serves as the reference.
        UiGeometry fresh;
        const Batch want = Draw(fresh, frames[i]);
        const Batch got = Draw(kept, frames[i]);
        EXPECT_TRUE(Same(got, want));
        EXPECT_EQ(got.signature, want.signature);
        if (i > 0) {
            // Checks both directions: frame 1 repeats frame 0 and must keep its signature, while
            // frame 2 moves a button from 50 to 55 and must change it.
            EXPECT_EQ(got.signature == last.signature, Same(got, last));
        }
        last = got;
    }
}

}  // namespace
}  // namespace eng
