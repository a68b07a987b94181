#pragma once
// Draws the interface with SDL_Renderer: every active canvas of a scene, each hierarchy
// depth first (later objects on top), into the play area of the output.
//
// Images become anti-aliased geometry (rounded rectangles, gradients, borders, soft
// shadows); sliders, toggles and scroll bars are drawn from their own fields, and the control
// holding the keyboard's focus gets a glowing ring; labels are
// rendered by TextRasterizer into textures that are kept per label until its text, pixel
// size, wrap width, alignment or line spacing change (colour and fading are applied when
// drawing). The kept textures are bounded: a label's goes when the label dies or has not
// been drawn for about ten seconds, and when they take more than kTextCacheBytes, those
// drawn longest ago go first (the ones drawn in the current frame always stay). Scroll
// views clip what lies below them.
//
// Use: make one after the SDL_Renderer, hand OverlayHook() to SdlRenderer::overlay (and
// PrepareHook() to SdlRenderer::prepareOverlay, so unchanged frames are kept), and
// destroy it before the SDL_Renderer (its textures belong to that renderer). While alive it
// also measures labels for Text::PreferredSize. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class Object;
class Scene;
class SdlRenderer;
class SdlUiGeometry;

class UiPainter {
public:
    // Uses `text` for labels, which must outlive the painter; null: the painter opens its own.
    explicit UiPainter(TextRasterizer* text = nullptr);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Draws the current scene's interface into `playArea` (output pixels, origin top left;
    // an empty rectangle means the whole output). The viewport must be the whole output.
    // The same as Prepare then Replay (a Prepare just made for this renderer is used).
    void Paint(SDL_Renderer* renderer, const PixelRect& playArea);
    void Paint(SDL_Renderer* renderer, const PixelRect& playArea, const Scene& scene);

    // Walks the interface and records what it would draw, without drawing; returns a
    // signature of that picture: equal signatures draw the same pixels, so a caller whose
    // picture underneath did not change either may keep the last frame on screen.
    uint64_t Prepare(SDL_Renderer* renderer, const PixelRect& playArea);
    uint64_t Prepare(SDL_Renderer* renderer, const PixelRect& playArea, const Scene& scene);
    // Draws what the last Prepare recorded.
    void Replay();

    // Draws the interface over everything `renderer` draws: sets its overlay and
    // prepareOverlay, and lets it draw the shapes where it can (SdlRenderer::DrawShapes).
    void AttachTo(SdlRenderer& renderer);
    // For SdlRenderer::overlay and SdlRenderer::prepareOverlay.
    std::function<void(SDL_Renderer*, PixelRect)> OverlayHook();
    std::function<uint64_t(SDL_Renderer*, PixelRect)> PrepareHook();

    // Frees every label texture (they are made again when needed).
    void ReleaseTextures();
    // The bytes of label textures kept beyond those of the current frame's labels.
    static constexpr size_t kTextCacheBytes = size_t(8) << 20;
    // Label textures held now, and their bytes (4 per pixel).
    size_t CachedTextCount() const { return texts_.size(); }
    size_t CachedTextBytes() const;
    TextRasterizer& Rasterizer() { return *text_; }

private:
    struct TextEntry {
        Ref<Text> owner;
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        HorizontalAlign align = HorizontalAlign::Left;
        float lineSpacing = 1;
        SDL_Texture* texture = nullptr;
        uint32_t serial = 0;  // tells textures apart in signatures (addresses are reused)
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    // One recorded drawing step: shapes (a range of vertices_ and indices_), a label's
    // texture copied to `rect` with `color` (0xRRGGBBAA), or a new clip rectangle.
    struct Op {
        enum class Kind : uint8_t { Geometry, Text, Clip };
        Kind kind = Kind::Geometry;
        bool clipped = false;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        SDL_Texture* texture = nullptr;
        uint32_t textureSerial = 0;
        PixelRect rect;
        uint32_t color = 0;
    };
    struct MeasureEntry {
        Ref<Text> owner;
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        float lineSpacing = 1;
        Vec2 size;
    };
    // What the walk down a hierarchy carries.
    struct Frame {
        UiBox parentRect;  // reference units
        float scale = 1;   // output pixels per reference unit
        float alpha = 1;   // multiplies every colour's alpha
        Vec2 offset;       // output pixels (pressed buttons sink their content)
        bool clipped = false;
        PixelRect clip;  // output pixels, top left
    };

    void PaintCanvas(const Object& root, float scale);
    void PaintNode(const Object& o, const Frame& frame);
    // A reference rectangle in output pixels: x, y the top-left corner, y down.
    UiBox ToOutput(const UiBox& ref, const Frame& frame) const;
    void DrawText(const Text& text, const UiBox& outputBox, const Frame& frame);
    TextEntry* TextureFor(const Text& text, int pixelSize, int wrapWidth);
    Vec2 Measure(const Text& text, float wrapWidth);
    void SetClip(const Frame& frame);
    // Moves the shapes collected so far into the recording as one op.
    void FlushGeometry();
    uint64_t Signature() const;
    void Evict();

    std::unique_ptr<TextRasterizer> ownText_;
    TextRasterizer* text_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlUiGeometry> geometryOwned_;
    SdlUiGeometry& geometry_;
    std::unordered_map<const Text*, TextEntry> texts_;
    std::unordered_map<const Text*, MeasureEntry> measures_;
    std::vector<Op> ops_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool prepared_ = false;
    SdlRenderer* shapes_ = nullptr;  // draws the shapes when it can (AttachTo)
    uint32_t textureSerial_ = 0;
    uint64_t frame_ = 0;
    // The last paint's mapping from screen pixels to output pixels.
    float outX_ = 0, outY_ = 0, kx_ = 1, ky_ = 1, screenH_ = 0;
    bool textureFailureLogged_ = false;
};

}  // namespace eng
