#pragma once
// The interface of a scene as draw data that any backend can submit: every active canvas,
// each hierarchy depth first (later objects on top), laid out into a play area of output
// pixels.
//
// Images become anti-aliased triangles (UiGeometry: rounded rectangles, gradients, borders,
// soft shadows); sliders, toggles and scroll bars are drawn from their own fields, and the
// control holding the keyboard's focus gets a glowing ring. A label is one picture that the
// backend keeps (UiTextImages, which shapes and rasterizes its text), placed by its alignment
// and copied with its colour and its parents' fading; a text shadow is a second copy under
// it. Scroll views clip what lies below them.
//
// The result is a list of steps in drawing order (UiDrawData): a range of triangles with
// alpha blending, a label's picture copied into a rectangle with a colour, or a new clip
// rectangle. Record returns a signature of the picture: equal signatures draw the same
// pixels. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelRect.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Object;
class Scene;
class Text;

// One drawing step (see the top).
struct UiDrawOp {
    enum class Kind : uint8_t { Geometry, Text, Clip };
    Kind kind = Kind::Geometry;
    bool clipped = false;  // Clip: false lifts the clip
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry
    const void* image = nullptr;  // Text: the backend's picture (UiTextImage::handle)
    uint32_t imageSerial = 0;     // Text: tells pictures apart (handles are reused)
    PixelRect rect;               // Text: where the picture goes; Clip: the clip
    uint32_t color = 0;           // Text: 0xRRGGBBAA, multiplied into the white picture
};

struct UiDrawData {
    std::vector<UiDrawOp> ops;
    // Geometry ops' triangles; indices count from their op's first vertex.
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;

    void Clear() {
        ops.clear();
        vertices.clear();
        indices.clear();
    }
};

// A label's picture as a backend keeps it: white glyphs with their coverage as alpha.
struct UiTextImage {
    const void* handle = nullptr;  // null: nothing to draw
    uint32_t serial = 0;
    int width = 0, height = 0;
};

// What lays out and rasterizes labels for the drawer (the backend's fonts).
class UiTextImages {
public:
    virtual ~UiTextImages() = default;
    // The picture of `text` at `pixelSize` (em pixels), wrapped at `wrapWidth` pixels (0: not
    // wrapped), aligned and spaced as the label asks; null or an empty handle draws nothing.
    virtual const UiTextImage* ImageFor(const Text& text, int pixelSize, int wrapWidth) = 0;
};

class UiDrawer {
public:
    explicit UiDrawer(UiTextImages& images);
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Records the scene's interface into `area` (output pixels, not empty); returns the
    // picture's signature.
    uint64_t Record(const Scene& scene, const PixelRect& area);
    void Clear();
    const UiDrawData& Data() const { return data_; }
    // Output pixels per screen pixel across, in the last Record.
    float ScaleX() const { return kx_; }

private:
    // What the walk down a hierarchy carries.
    struct Frame {
        UiBox parentRect;  // reference units
        float scale = 1;   // output pixels per reference unit
        float alpha = 1;   // multiplies every colour's alpha
        Vec2 offset;       // output pixels (pressed buttons sink their content)
        bool clipped = false;
        PixelRect clip;  // output pixels, top left
    };

    void PaintNode(const Object& o, const Frame& frame);
    // A reference rectangle in output pixels: x, y the top-left corner, y down.
    UiBox ToOutput(const UiBox& ref, const Frame& frame) const;
    void DrawText(const Text& text, const UiBox& outputBox, const Frame& frame);
    void SetClip(const Frame& frame);
    // Moves the shapes collected so far into the data as one op.
    void FlushGeometry();
    uint64_t Signature() const;

    UiTextImages& images_;
    UiGeometry geometry_;
    UiDrawData data_;
    // The last record's mapping from screen pixels to output pixels.
    float outX_ = 0, outY_ = 0, kx_ = 1, ky_ = 1, screenH_ = 0;
};

}  // namespace eng
