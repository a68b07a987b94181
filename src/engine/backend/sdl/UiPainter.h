#pragma once
// Draws the interface with SDL_Renderer: UiDrawer lays it out into neutral draw data, and
// this submits it (the triangles with SDL_RenderGeometry, or through SdlRenderer::DrawShapes
// where the interface has a layer of its own; the labels as textures).
//
// Labels are rendered by TextRasterizer into textures that are kept per label until its text,
// pixel size, wrap width, alignment or line spacing change (colour and fading are applied when
// drawing). The kept textures are bounded: a label's goes when the label dies or has not
// been drawn for about ten seconds, and when they take more than kTextCacheBytes, those
// drawn longest ago go first (the ones drawn in the current frame always stay).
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

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/render/PixelRect.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Object;
class Scene;
class SdlRenderer;

class UiPainter final : private UiTextImages {
public:
    // Uses `text` for labels, which must outlive the painter; null: the painter opens its own.
    explicit UiPainter(TextRasterizer* text = nullptr);
    ~UiPainter() override;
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
        UiTextImage image;  // the texture (its serial tells textures apart in signatures)
        uint64_t lastUsed = 0;
    };
    struct MeasureEntry {
        Ref<Text> owner;
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        float lineSpacing = 1;
        Vec2 size;
    };
    const UiTextImage* ImageFor(const Text& text, int pixelSize, int wrapWidth) override;
    Vec2 Measure(const Text& text, float wrapWidth);
    void Evict();

    std::unique_ptr<TextRasterizer> ownText_;
    TextRasterizer* text_;
    SDL_Renderer* renderer_ = nullptr;
    UiDrawer drawer_;
    std::unordered_map<const Text*, TextEntry> texts_;
    std::unordered_map<const Text*, MeasureEntry> measures_;
    bool prepared_ = false;
    SdlRenderer* shapes_ = nullptr;  // draws the shapes when it can (AttachTo)
    uint32_t textureSerial_ = 0;
    uint64_t frame_ = 0;
    bool textureFailureLogged_ = false;
};

}  // namespace eng
