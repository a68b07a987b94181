/*
 * Draws a scene's interface over an SDL renderer in two steps. Prepare has the drawer record the
 * scene as a list of operations and returns its signature; Replay then turns that list into SDL
 * calls. Paint joins the two and records only when no recording is waiting for its renderer.
 * Labels are kept as white textures in texts_, stamped with the frame counter that Prepare
 * advances and Evict reads. The painter also measures labels for the layout, with its own cache of
 * sizes.
 */
#include "engine/backend/sdl/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <SDL.h>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace eng {
namespace {

// The interface's triangles go to SDL_RenderGeometry as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) &&
              offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color) &&
              offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Recorded operations carry their image as an untyped const pointer; SDL needs it back as a
// mutable texture.
SDL_Texture* TextureOf(const void* image) {
    return static_cast<SDL_Texture*>(const_cast<void*>(image));
}

TextAlign ToRasterAlign(HorizontalAlign a) {
    switch (a) {
        case HorizontalAlign::Left:
            return TextAlign::Left;
        case HorizontalAlign::Center:
            return TextAlign::Center;
        case HorizontalAlign::Right:
            return TextAlign::Right;
    }
    // Reached only by a value outside the enum, which is treated as left.
    return TextAlign::Left;
}

// Lines of white text stacked `step` pixels apart into one surface, alpha kept as the
// largest coverage where lines overlap (all pixels are white, so nothing else changes).
TextSurface Stack(TextRasterizer& raster, const std::vector<std::string>& lines, int pixelSize,
                  int step, HorizontalAlign align) {
    // Every line is rendered first, because the surface's size depends on all of them. Empty lines
    // stay in the list as null, so the index still gives each line its vertical place.
    std::vector<TextSurface> rendered;
    int width = 0, height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        rendered.push_back(raster.Render(lines[i], pixelSize, Color::White(), 0, TextAlign::Left));
        if (SDL_Surface* s = rendered.back().get()) {
            width = std::max(width, s->w);
            height = std::max(height, int(i) * step + s->h);
        }
    }
    if (width <= 0 || height <= 0) return nullptr;
    TextSurface out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    SDL_FillRect(out.get(), nullptr, 0);
    SDL_LockSurface(out.get());
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i].get();
        if (!s) continue;
        int x0 = align == HorizontalAlign::Left     ? 0
                 : align == HorizontalAlign::Center ? (width - s->w) / 2
                                                    : width - s->w;
        int y0 = int(i) * step;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h && y0 + y < height; ++y) {
            const Uint8* src = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            Uint8* dst = static_cast<Uint8*>(out->pixels) + (y0 + y) * out->pitch + x0 * 4;
            for (int x = 0; x < s->w; ++x) {
                Uint8 a = src[x * 4 + 3];
                // The target starts fully transparent, so pixels that no glyph covers are never
                // written.
                if (a > dst[x * 4 + 3]) {
                    dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
                    dst[x * 4 + 3] = a;
                }
            }
        }
        SDL_UnlockSurface(s);
    }
    SDL_UnlockSurface(out.get());
    return out;
}

// The painter whose fonts measure the current game's labels now (its newest one alive).
struct Measuring {
    UiPainter* painter = nullptr;
};
UiPainter*& MeasuringPainter() {
    return Context::Current().Get<Measuring>().painter;
}

}  // namespace

// A rasterizer passed in stays the caller's and must outlive the painter; with null the painter
// makes and owns one. The measurer holds `this`, so the destructor has to take it back.
UiPainter::UiPainter(TextRasterizer* text) : text_(text), drawer_(*this) {
    if (!text_) {
        ownText_ = std::make_unique<TextRasterizer>();
        text_ = ownText_.get();
    }
    Text::SetMeasurer([this](const Text& t, float wrapWidth) { return Measure(t, wrapWidth); });
    MeasuringPainter() = this;
}

UiPainter::~UiPainter() {
    // Only the painter that registered last clears the measurer. An older one that dies later
    // would otherwise remove the newer one's.
    if (MeasuringPainter() == this) {
        Text::SetMeasurer(nullptr);
        MeasuringPainter() = nullptr;
    }
    ReleaseTextures();
}

// The function holds `this`, so it must not be called once the painter is gone.
std::function<void(SDL_Renderer*, PixelRect)> UiPainter::OverlayHook() {
    return [this](SDL_Renderer* renderer, PixelRect area) { Paint(renderer, area); };
}

// Keeps a plain pointer to the renderer for DrawShapes and gives it two hooks that hold the
// painter, so neither may use the other after it is destroyed.
void UiPainter::AttachTo(SdlRenderer& renderer) {
    renderer.overlay = OverlayHook();
    renderer.prepareOverlay = PrepareHook();
    shapes_ = &renderer;
}

std::function<uint64_t(SDL_Renderer*, PixelRect)> UiPainter::PrepareHook() {
    return [this](SDL_Renderer* renderer, PixelRect area) { return Prepare(renderer, area); };
}

// Has to run while the renderer that made the textures still exists, since SDL destroys a
// renderer's textures along with it.
void UiPainter::ReleaseTextures() {
    for (auto& [key, entry] : texts_)
        if (entry.image.handle) SDL_DestroyTexture(TextureOf(entry.image.handle));
    texts_.clear();
}

void UiPainter::Paint(SDL_Renderer* renderer, const PixelRect& playArea) {
    if (const Scene* scene = Scene::Current()) Paint(renderer, playArea, *scene);
}

void UiPainter::Paint(SDL_Renderer* renderer, const PixelRect& playArea, const Scene& scene) {
    if (!renderer) return;
    // A recording already made for this renderer is used as it is, and playArea and scene are then
    // not looked at.
    if (!prepared_ || renderer != renderer_) Prepare(renderer, playArea, scene);
    Replay();
}

uint64_t UiPainter::Prepare(SDL_Renderer* renderer, const PixelRect& playArea) {
    const Scene* scene = Scene::Current();
    // Without a scene the recording is emptied but counts as prepared, and the signature is 0.
    if (!scene || !renderer) {
        drawer_.Clear();
        prepared_ = renderer != nullptr;
        renderer_ = renderer;
        return 0;
    }
    return Prepare(renderer, playArea, *scene);
}

uint64_t UiPainter::Prepare(SDL_Renderer* renderer, const PixelRect& playArea, const Scene& scene) {
    if (!renderer) return 0;
    if (renderer != renderer_) {
        // Textures of another renderer die with it; forget them without touching them.
        texts_.clear();
        renderer_ = renderer;
    }
    // Advanced before recording, so that images asked for while recording carry this frame's
    // number and Evict spares them.
    ++frame_;
    PixelRect area = playArea;
    // An empty play area stands for the renderer's whole output.
    if (area.width <= 0 || area.height <= 0) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        area = {0, 0, w, h};
    }
    const uint64_t signature = drawer_.Record(scene, area);
    // Runs after the recording, whose operations point to label textures; those stamped with this
    // frame are kept for Replay.
    Evict();
    prepared_ = true;
    return signature;
}

void UiPainter::Replay() {
    // Each recording serves one replay; the next Paint records anew unless Prepare has run in
    // between.
    prepared_ = false;
    SDL_Renderer* renderer = renderer_;
    if (!renderer) return;
    // The renderer's clip is shared with whatever else draws on it, so it is saved here and put
    // back at the end.
    SDL_Rect savedClip{};
    const bool hadClip = SDL_RenderIsClipEnabled(renderer);
    if (hadClip) SDL_RenderGetClipRect(renderer, &savedClip);
    const UiDrawData& data = drawer_.Data();
    // Remembers the clip in force, because DrawShapes takes it as an argument while the SDL calls
    // use the renderer's state.
    const UiDrawOp* clip = nullptr;
    for (const UiDrawOp& op : data.ops) {
        const SDL_Rect rect{op.rect.x, op.rect.y, op.rect.width, op.rect.height};
        switch (op.kind) {
            case UiDrawOp::Kind::Clip:
                SDL_RenderSetClipRect(renderer, op.clipped ? &rect : nullptr);
                clip = op.clipped ? &op : nullptr;
                break;
            case UiDrawOp::Kind::Geometry: {
                const DrawVertex* vertices = data.vertices.data() + op.firstVertex;
                const int* indices = data.indices.data() + op.firstIndex;
                // When DrawShapes returns true it has taken the triangles, and the break leaves
                // the switch; otherwise SDL draws them below.
                if (shapes_ && shapes_->DrawShapes(vertices, op.vertexCount, indices, op.indexCount,
                                                   clip ? &clip->rect : nullptr))
                    break;
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices),
                                   op.vertexCount, indices, op.indexCount);
                break;
            }
            case UiDrawOp::Kind::Text: {
                SDL_Texture* texture = TextureOf(op.image);
                // The colour is packed as red, green, blue, alpha from the top byte down:
                // 0xFF8000C0 gives 255, 128, 0 and alpha 192. The texture is white, so multiplying
                // by it yields the colour itself.
                SDL_SetTextureColorMod(texture, Uint8(op.color >> 24), Uint8(op.color >> 16),
                                       Uint8(op.color >> 8));
                SDL_SetTextureAlphaMod(texture, Uint8(op.color));
                SDL_RenderCopy(renderer, texture, nullptr, &rect);
                break;
            }
        }
    }
    SDL_RenderSetClipRect(renderer, hadClip ? &savedClip : nullptr);
}

// Returns the label's cached texture, making it again when something that shapes the pixels has
// changed. The pointer leads into texts_ and holds only until that entry is evicted or released.
const UiTextImage* UiPainter::ImageFor(const Text& text, int pixelSize, int wrapWidth) {
    TextEntry& e = texts_[&text];
    e.lastUsed = frame_;
    // The address alone is not enough, as a new label may reuse that of a dead one; the owner
    // check catches this. Results without a texture match as well, so an empty label is not
    // rendered again each frame.
    bool same = e.owner.get() == &text && e.text == text.text && e.pixelSize == pixelSize &&
                e.wrapWidth == wrapWidth && e.align == text.horizontal &&
                e.lineSpacing == text.lineSpacing;
    if (same) return &e.image;
    if (e.image.handle) SDL_DestroyTexture(TextureOf(e.image.handle));
    e = TextEntry{};
    e.owner = const_cast<Text*>(&text);
    e.text = text.text;
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.align = text.horizontal;
    e.lineSpacing = text.lineSpacing;
    // Set again because the reset above cleared the stamp.
    e.lastUsed = frame_;
    // White glyphs: the colour is applied when drawing, so a colour change costs nothing.
    TextSurface surface;
    if (text.lineSpacing == 1.0f) {
        surface = text_->Render(text.text, pixelSize, Color::White(), wrapWidth,
                                ToRasterAlign(text.horizontal));
    } else {
        // At size 20 the line height is 25, so a spacing of 1.5 gives 37.5 and a step of 38. The
        // step is kept at 1 or more.
        int step = std::max(
            1, int(std::lround(float(TextRasterizer::LineHeight(pixelSize)) * text.lineSpacing)));
        surface = Stack(*text_, text_->Lines(text.text, pixelSize, wrapWidth), pixelSize, step,
                        text.horizontal);
    }
    if (!surface) return &e.image;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!texture) {
        // Logged once per painter, since a failing label could otherwise fill the log.
        if (!textureFailureLogged_)
            Log::Warn(std::string("UiPainter: cannot make a label texture (") +
                      std::to_string(surface->w) + "x" + std::to_string(surface->h) +
                      "): " + SDL_GetError());
        textureFailureLogged_ = true;
        return &e.image;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Each texture gets a new serial, which tells it from an earlier one even if SDL reuses the
    // address.
    e.image = {texture, ++textureSerial_, surface->w, surface->h};
    return &e.image;
}

// Measures in pixels and returns canvas units. With p = 1.5 a font size of 16 is measured at 24
// pixels, a wrap width of 200 becomes 300, and a result 90 pixels wide comes back as 60.
Vec2 UiPainter::Measure(const Text& text, float wrapWidth) {
    const Canvas* canvas = UiRect::CanvasOf(text.GetObject());
    float p = (canvas ? canvas->Scale() : 1.0f) * drawer_.ScaleX();
    // p divides the result below, so it must be positive.
    if (p <= 0) p = 1;
    int pixelSize = int(std::lround(text.fontSize * p));
    // Kept at 1 or more, because a positive width that truncates to 0 would turn wrapping off.
    int wrapPx = wrapWidth > 0 ? std::max(1, int(wrapWidth * p)) : 0;
    if (pixelSize < 1 || text.text.empty()) return {0, 0};
    MeasureEntry& m = measures_[&text];
    if (m.owner.get() == &text && m.text == text.text && m.pixelSize == pixelSize &&
        m.wrapWidth == wrapPx && m.lineSpacing == text.lineSpacing)
        return m.size;
    m.owner = const_cast<Text*>(&text);
    m.text = text.text;
    m.pixelSize = pixelSize;
    m.wrapWidth = wrapPx;
    m.lineSpacing = text.lineSpacing;
    TextSize size = text_->Measure(text.text, pixelSize, wrapPx);
    float height = float(size.height);
    if (text.lineSpacing != 1.0f && size.height > 0) {
        size_t lines = text_->Lines(text.text, pixelSize, wrapPx).size();
        int step =
            int(std::lround(float(TextRasterizer::LineHeight(pixelSize)) * text.lineSpacing));
        // The rasterizer's height assumes normal spacing, so each gap between lines gets the
        // difference: three lines with a step of 38 instead of 25 add 2 * 13 = 26.
        height +=
            float(lines > 0 ? lines - 1 : 0) * float(step - TextRasterizer::LineHeight(pixelSize));
    }
    m.size = {float(size.width) / p, height / p};
    return m.size;
}

void UiPainter::Evict() {
    // Labels that died, or that have not been drawn for about ten seconds.
    for (auto it = texts_.begin(); it != texts_.end();) {
        TextEntry& e = it->second;
        // A label last used in frame 100 is kept through frame 700 and dropped in frame 701.
        if (e.owner.get() != it->first || e.lastUsed + 600 < frame_) {
            if (e.image.handle) SDL_DestroyTexture(TextureOf(e.image.handle));
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // Measurements go only when their label dies; age does not matter to them.
    std::erase_if(measures_, [](const auto& kv) { return kv.second.owner.get() != kv.first; });
    // Over the byte bound: the textures drawn longest ago go, never this frame's.
    for (size_t bytes = CachedTextBytes(); bytes > kTextCacheBytes;) {
        auto oldest = texts_.end();
        for (auto it = texts_.begin(); it != texts_.end(); ++it)
            if (it->second.lastUsed < frame_ &&
                (oldest == texts_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        // Only this frame's textures are left, so the cache may stay above its bound until a later
        // frame.
        if (oldest == texts_.end()) break;
        const UiTextImage& image = oldest->second.image;
        bytes -= size_t(image.width) * size_t(image.height) * 4;
        if (image.handle) SDL_DestroyTexture(TextureOf(image.handle));
        texts_.erase(oldest);
    }
}

// Counts four bytes per pixel: a 200 x 50 label takes 40,000. Evict subtracts by the same formula,
// so its running total cannot drop below zero.
size_t UiPainter::CachedTextBytes() const {
    size_t bytes = 0;
    for (const auto& [text, e] : texts_)
        bytes += size_t(e.image.width) * size_t(e.image.height) * 4;
    return bytes;
}

}  // namespace eng
