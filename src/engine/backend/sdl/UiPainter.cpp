#include "engine/backend/sdl/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <SDL.h>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlUiGeometry.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/FrameSignature.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace eng {
namespace {

using Box = SdlUiGeometry::Box;

// How a node's colours are changed: its control's state tint and saturation, and the fading
// of its parents.
struct Look {
    Color tint = Color::White();
    float saturation = 1;
    float alpha = 1;
};

Color Mul(Color c, const Look& look) {
    if (look.saturation != 1) {
        float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        c = {Lerp(grey, c.r, look.saturation), Lerp(grey, c.g, look.saturation),
             Lerp(grey, c.b, look.saturation), c.a};
    }
    const Color& t = look.tint;
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * look.alpha};
}

Color Faded(Color c, float alpha) {
    return c.WithAlpha(c.a * alpha);
}

Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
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
    return TextAlign::Left;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The pixels a box touches.
PixelRect Covering(Box b) {
    int x0 = int(std::floor(b.x)), y0 = int(std::floor(b.y));
    int x1 = int(std::ceil(b.x + b.w)), y1 = int(std::ceil(b.y + b.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Lines of white text stacked `step` pixels apart into one surface, alpha kept as the
// largest coverage where lines overlap (all pixels are white, so nothing else changes).
TextSurface Stack(TextRasterizer& raster, const std::vector<std::string>& lines, int pixelSize,
                  int step, HorizontalAlign align) {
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

// The ring of the keyboard's focus around a control's body (output pixels): two rings just
// outside it, the outer one faint, a glow around the control.
void PaintFocus(SdlUiGeometry& geometry, Box body, float radius, float px, Color color) {
    for (auto [gap, width, strength] : {std::tuple{8.0f, 8.0f, 1.0f}, {20.0f, 8.0f, 0.3f}}) {
        float g = gap * px;
        Box ring{body.x - g, body.y - g, body.w + 2 * g, body.h + 2 * g};
        geometry.StrokeRoundedRect(ring, radius + g, std::max(1.5f, width * px),
                                   Faded(color, strength));
    }
}

// The painter whose fonts measure the current game's labels now (its newest one alive).
struct Measuring {
    UiPainter* painter = nullptr;
};
UiPainter*& MeasuringPainter() {
    return Context::Current().Get<Measuring>().painter;
}

}  // namespace

UiPainter::UiPainter(TextRasterizer* text)
    : text_(text), geometryOwned_(std::make_unique<SdlUiGeometry>()), geometry_(*geometryOwned_) {
    if (!text_) {
        ownText_ = std::make_unique<TextRasterizer>();
        text_ = ownText_.get();
    }
    Text::SetMeasurer([this](const Text& t, float wrapWidth) { return Measure(t, wrapWidth); });
    MeasuringPainter() = this;
}

UiPainter::~UiPainter() {
    if (MeasuringPainter() == this) {
        Text::SetMeasurer(nullptr);
        MeasuringPainter() = nullptr;
    }
    ReleaseTextures();
}

std::function<void(SDL_Renderer*, PixelRect)> UiPainter::OverlayHook() {
    return [this](SDL_Renderer* renderer, PixelRect area) { Paint(renderer, area); };
}

void UiPainter::AttachTo(SdlRenderer& renderer) {
    renderer.overlay = OverlayHook();
    renderer.prepareOverlay = PrepareHook();
    shapes_ = &renderer;
}

std::function<uint64_t(SDL_Renderer*, PixelRect)> UiPainter::PrepareHook() {
    return [this](SDL_Renderer* renderer, PixelRect area) { return Prepare(renderer, area); };
}

void UiPainter::ReleaseTextures() {
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    texts_.clear();
}

void UiPainter::Paint(SDL_Renderer* renderer, const PixelRect& playArea) {
    if (const Scene* scene = Scene::Current()) Paint(renderer, playArea, *scene);
}

void UiPainter::Paint(SDL_Renderer* renderer, const PixelRect& playArea, const Scene& scene) {
    if (!renderer) return;
    if (!prepared_ || renderer != renderer_) Prepare(renderer, playArea, scene);
    Replay();
}

uint64_t UiPainter::Prepare(SDL_Renderer* renderer, const PixelRect& playArea) {
    const Scene* scene = Scene::Current();
    if (!scene || !renderer) {
        ops_.clear();
        vertices_.clear();
        indices_.clear();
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
    ++frame_;
    geometry_.NewFrame();
    ops_.clear();
    vertices_.clear();
    indices_.clear();
    PixelRect area = playArea;
    if (area.width <= 0 || area.height <= 0) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        area = {0, 0, w, h};
    }
    outX_ = float(area.x);
    outY_ = float(area.y);
    kx_ = float(area.width) / float(std::max(Screen::Width(), 1));
    ky_ = float(area.height) / float(std::max(Screen::Height(), 1));
    screenH_ = float(Screen::Height());

    for (Canvas* canvas : Canvas::ActiveCanvases(scene)) {
        Frame f;
        f.scale = canvas->Scale();
        f.clipped = true;  // nothing of the interface goes into the letterbox
        f.clip = {area.x, area.y, area.width, area.height};
        SetClip(f);
        PaintNode(canvas->GetObject(), f);
    }
    FlushGeometry();
    Evict();
    prepared_ = true;
    return Signature();
}

void UiPainter::FlushGeometry() {
    if (geometry_.Empty()) return;
    Op op;
    op.kind = Op::Kind::Geometry;
    op.firstVertex = int(vertices_.size());
    op.firstIndex = int(indices_.size());
    geometry_.MoveTo(vertices_, indices_);
    op.vertexCount = int(vertices_.size()) - op.firstVertex;
    op.indexCount = int(indices_.size()) - op.firstIndex;
    ops_.push_back(op);
}

uint64_t UiPainter::Signature() const {
    // Every op with what it draws: the shapes, the serial of a label's texture, rectangles
    // and colours.
    FrameSignature sig;
    for (const Op& op : ops_) {
        const uint32_t head[] = {uint32_t(op.kind),       uint32_t(op.vertexCount),
                                 uint32_t(op.indexCount), uint32_t(op.textureSerial),
                                 uint32_t(op.rect.x),     uint32_t(op.rect.y),
                                 uint32_t(op.rect.width), uint32_t(op.rect.height),
                                 uint32_t(op.clipped),    op.color};
        sig.Add(head, sizeof head);
    }
    // The shapes' triangles follow from their arguments, which the geometry signs.
    const uint64_t shapes = geometry_.Signature();
    sig.Add(&shapes, sizeof shapes);
    return sig.Value();
}

void UiPainter::Replay() {
    prepared_ = false;
    SDL_Renderer* renderer = renderer_;
    if (!renderer) return;
    SDL_Rect savedClip{};
    const bool hadClip = SDL_RenderIsClipEnabled(renderer);
    if (hadClip) SDL_RenderGetClipRect(renderer, &savedClip);
    const Op* clip = nullptr;
    for (const Op& op : ops_) {
        const SDL_Rect rect{op.rect.x, op.rect.y, op.rect.width, op.rect.height};
        switch (op.kind) {
            case Op::Kind::Clip:
                SDL_RenderSetClipRect(renderer, op.clipped ? &rect : nullptr);
                clip = op.clipped ? &op : nullptr;
                break;
            case Op::Kind::Geometry:
                if (shapes_ && shapes_->DrawShapes(reinterpret_cast<const DrawVertex*>(
                                                       vertices_.data() + op.firstVertex),
                                                   op.vertexCount, indices_.data() + op.firstIndex,
                                                   op.indexCount, clip ? &clip->rect : nullptr))
                    break;
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, nullptr, vertices_.data() + op.firstVertex,
                                   op.vertexCount, indices_.data() + op.firstIndex, op.indexCount);
                break;
            case Op::Kind::Text:
                SDL_SetTextureColorMod(op.texture, Uint8(op.color >> 24), Uint8(op.color >> 16),
                                       Uint8(op.color >> 8));
                SDL_SetTextureAlphaMod(op.texture, Uint8(op.color));
                SDL_RenderCopy(renderer, op.texture, nullptr, &rect);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, hadClip ? &savedClip : nullptr);
}

UiBox UiPainter::ToOutput(const UiBox& ref, const Frame& f) const {
    float sx = f.scale * kx_, sy = f.scale * ky_;
    return {outX_ + ref.x * sx + f.offset.x,
            outY_ + (screenH_ - (ref.y + ref.height) * f.scale) * ky_ + f.offset.y, ref.width * sx,
            ref.height * sy};
}

void UiPainter::SetClip(const Frame& f) {
    FlushGeometry();
    Op op;
    op.kind = Op::Kind::Clip;
    op.clipped = f.clipped;
    op.rect = f.clip;
    ops_.push_back(op);
}

void UiPainter::PaintNode(const Object& o, const Frame& frame) {
    if (!o.ActiveSelf() || o.IsDestroying()) return;
    UiImage* image = nullptr;
    Text* text = nullptr;
    Selectable* selectable = nullptr;
    ScrollView* view = nullptr;
    for (const auto& c : o.Components()) {
        Component* p = c.get();
        if (!image) image = dynamic_cast<UiImage*>(p);
        if (!text) text = dynamic_cast<Text*>(p);
        if (!selectable) selectable = dynamic_cast<Selectable*>(p);
        if (!view) view = dynamic_cast<ScrollView*>(p);
    }
    if (view) view->Layout();

    const UiBox ref = UiRect::ReferenceRectIn(o, frame.parentRect);
    const UiBox out = ToOutput(ref, frame);
    const Box box{out.x, out.y, out.width, out.height};
    const float px = frame.scale * kx_;  // output pixels per reference unit
    const float alpha = frame.alpha;
    Look look;
    look.alpha = alpha;
    if (selectable) {
        look.tint = selectable->CurrentTint();
        if (!selectable->IsInteractable()) look.saturation = selectable->disabledSaturation;
    }
    auto* toggle = dynamic_cast<Toggle*>(selectable);

    auto* button = dynamic_cast<Button*>(selectable);
    float sink =
        button && button->IsPressed() && button->IsInteractable() ? button->pressDepth * px : 0.0f;
    Box body = box;
    body.y += sink;

    if (image) {
        float radius = image->cornerRadius * px;
        if (image->shadowColor.a > 0) {
            Box shadow = box;
            shadow.x += image->shadowOffset.x * px;
            shadow.y -= image->shadowOffset.y * px;
            geometry_.Shadow(shadow, radius, image->shadowBlur * px,
                             Faded(image->shadowColor, alpha * look.tint.a));
        }
        Color top = Mul(image->color, look);
        Color bottom = image->gradient ? Mul(image->gradientBottom, look) : top;
        geometry_.FillRoundedRect(body, radius, top, bottom);
        float bw = image->borderWidth * px;
        if (image->highlightColor.a > 0) {
            float inset = std::max(bw, 1.0f);
            Box gloss{body.x + inset, body.y + inset, body.w - 2 * inset, body.h * 0.5f - inset};
            Color h = Faded(image->highlightColor, alpha);
            geometry_.FillRoundedRect(gloss, std::max(0.0f, radius - inset), h, h.WithAlpha(0));
        }
        Color border = Mul(image->borderColor, look);
        if (toggle && toggle->IsOn() && toggle->onRowBorderAlpha > 0) {
            border = Mul(toggle->onColor.WithAlpha(toggle->onRowBorderAlpha), look);
            bw = std::max(bw, 2.5f * px);
        }
        geometry_.StrokeRoundedRect(body, radius, bw, border);
    }

    if (auto* slider = dynamic_cast<Slider*>(selectable)) {
        float knob = slider->knobDiameter * px * (slider->IsPressed() ? 1.12f : 1.0f);
        float inset = std::min(slider->knobDiameter * px * 0.5f, body.w * 0.5f);
        float x0 = body.x + inset, x1 = body.x + body.w - inset;
        float cy = body.y + body.h * 0.5f;
        float th = slider->trackHeight * px;
        float kx = Lerp(x0, x1, slider->Value());
        Box track{x0 - th * 0.5f, cy - th * 0.5f, x1 - x0 + th, th};
        geometry_.FillRoundedRect(track, th * 0.5f, Mul(slider->trackColor, look),
                                  Mul(slider->trackColor, look));
        geometry_.StrokeRoundedRect(track, th * 0.5f, std::max(1.0f, th * 0.08f),
                                    Mul({1, 1, 1, 0.08f}, look));
        Color fillEnd = Lerp(slider->fillColor, slider->fillColorEnd, slider->Value());
        Box fill{track.x, track.y, kx - track.x + th * 0.5f, th};
        geometry_.FillRoundedRectHorizontal(fill, th * 0.5f, Mul(slider->fillColor, look),
                                            Mul(fillEnd, look));
        Vec2 c{kx, cy};
        float r = knob * 0.5f;
        geometry_.Shadow({c.x - r, c.y - r + r * 0.18f, 2 * r, 2 * r}, r, r * 0.5f,
                         {0, 0, 0, 0.45f * alpha});
        geometry_.FillRoundedRect({c.x - r, c.y - r, 2 * r, 2 * r}, r, Mul(slider->knobColor, look),
                                  Mul(Darker(slider->knobColor, 0.86f), look));
        geometry_.StrokeCircle(c, r, std::max(1.5f, r * 0.14f), Mul(slider->knobRingColor, look));
        geometry_.FillCircle(c, r * 0.26f, Mul(fillEnd, look));
    }

    if (toggle) {
        float bs = toggle->boxSize * px;
        Box b{body.x + toggle->boxInset * px, body.y + (body.h - bs) * 0.5f, bs, bs};
        Vec2 c{b.x + bs * 0.5f, b.y + bs * 0.5f};
        bool on = toggle->IsOn();
        Color onColor = Mul(toggle->onColor, look);
        if (toggle->style == ToggleStyle::Radio) {
            geometry_.FillCircle(c, bs * 0.5f, Mul(toggle->boxColor, look));
            geometry_.StrokeCircle(c, bs * 0.5f, std::max(1.5f, bs * (on ? 0.09f : 0.06f)),
                                   on ? onColor : Mul(toggle->boxBorderColor, look));
            if (on) {
                geometry_.Shadow({c.x - bs * 0.27f, c.y - bs * 0.27f, bs * 0.54f, bs * 0.54f},
                                 bs * 0.27f, bs * 0.3f, Faded(toggle->onColor, 0.5f * alpha));
                geometry_.FillCircle(c, bs * 0.25f, onColor);
            }
        } else {
            float radius = bs * 0.24f;
            if (on) {
                geometry_.FillRoundedRect(b, radius, onColor, Darker(onColor, 0.78f));
                Color mark = Mul(toggle->markColor, look);
                float w = std::max(2.0f, bs * 0.13f);
                Vec2 p0{b.x + bs * 0.26f, b.y + bs * 0.53f};
                Vec2 p1{b.x + bs * 0.43f, b.y + bs * 0.70f};
                Vec2 p2{b.x + bs * 0.75f, b.y + bs * 0.33f};
                geometry_.Line(p0, p1, w, mark);
                geometry_.Line(p1, p2, w, mark);
            } else {
                geometry_.FillRoundedRect(b, radius, Mul(toggle->boxColor, look),
                                          Mul(toggle->boxColor, look));
                geometry_.StrokeRoundedRect(b, radius, std::max(1.5f, bs * 0.06f),
                                            Mul(toggle->boxBorderColor, look));
            }
        }
    }

    if (auto* bar = dynamic_cast<Scrollbar*>(selectable)) {
        float radius = std::min(body.w, body.h) * 0.5f;
        geometry_.FillRoundedRect(body, radius, Mul(bar->trackColor, look),
                                  Mul(bar->trackColor, look));
        float length = std::clamp(Clamp01(bar->size) * body.h, std::min(body.w, body.h), body.h);
        float travel = body.h - length;
        Box handle{body.x, body.y + (1 - bar->Value()) * travel, body.w, length};
        Color hc = Mul(bar->handleColor, look);
        geometry_.FillRoundedRect(handle, radius, hc, Darker(hc, 0.8f));
    }

    if (text) DrawText(*text, {body.x, body.y, body.w, body.h}, frame);

    Frame child = frame;
    child.parentRect = ref;
    child.offset.y += sink;
    if (selectable && !selectable->IsInteractable()) child.alpha *= selectable->disabledAlpha;
    if (view) {
        PixelRect r = Covering(box);
        child.clip = child.clipped ? Intersect(child.clip, r) : r;
        child.clipped = true;
        SetClip(child);
    }
    for (const Object* c : o.Children()) {
        if (c->Get<Canvas>()) continue;  // painted as a canvas of its own
        PaintNode(*c, child);
    }
    if (view) SetClip(frame);
    if (selectable && selectable->IsFocused())
        PaintFocus(geometry_, body,
                   image ? image->cornerRadius * px : std::min(body.w, body.h) * 0.5f, px,
                   Faded(selectable->focusColor, alpha));
}

void UiPainter::DrawText(const Text& text, const UiBox& outputBox, const Frame& frame) {
    const Box box{outputBox.x, outputBox.y, outputBox.width, outputBox.height};
    if (text.text.empty() || text.color.a * frame.alpha <= 0) return;
    float px = frame.scale * kx_;
    int pixelSize = int(std::lround(text.fontSize * px));
    if (pixelSize < 1) return;
    int wrapWidth = text.wrap ? std::max(1, int(box.w)) : 0;
    TextEntry* e = TextureFor(text, pixelSize, wrapWidth);
    if (!e || !e->texture) return;
    float x = box.x, y = box.y;
    switch (text.horizontal) {
        case HorizontalAlign::Left:
            break;
        case HorizontalAlign::Center:
            x += (box.w - float(e->width)) * 0.5f;
            break;
        case HorizontalAlign::Right:
            x += box.w - float(e->width);
            break;
    }
    switch (text.vertical) {
        case VerticalAlign::Top:
            break;
        case VerticalAlign::Middle:
            y += (box.h - float(e->height)) * 0.5f;
            break;
        case VerticalAlign::Bottom:
            y += box.h - float(e->height);
            break;
    }
    FlushGeometry();
    SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), e->width, e->height};
    auto copy = [&](const SDL_Rect& r, Color c) {
        Op op;
        op.kind = Op::Kind::Text;
        op.texture = e->texture;
        op.textureSerial = e->serial;
        op.rect = {r.x, r.y, r.w, r.h};
        op.color = uint32_t(Byte(c.r)) << 24 | uint32_t(Byte(c.g)) << 16 |
                   uint32_t(Byte(c.b)) << 8 | Byte(c.a * frame.alpha);
        ops_.push_back(op);
    };
    if (text.shadowColor.a > 0) {
        SDL_Rect s = dst;
        s.x += int(std::lround(text.shadowOffset.x * px));
        s.y -= int(std::lround(text.shadowOffset.y * px));
        copy(s, text.shadowColor);
    }
    copy(dst, text.color);
}

UiPainter::TextEntry* UiPainter::TextureFor(const Text& text, int pixelSize, int wrapWidth) {
    TextEntry& e = texts_[&text];
    e.lastUsed = frame_;
    bool same = e.owner.get() == &text && e.text == text.text && e.pixelSize == pixelSize &&
                e.wrapWidth == wrapWidth && e.align == text.horizontal &&
                e.lineSpacing == text.lineSpacing;
    if (same) return &e;
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = TextEntry{};
    e.owner = const_cast<Text*>(&text);
    e.text = text.text;
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.align = text.horizontal;
    e.lineSpacing = text.lineSpacing;
    e.lastUsed = frame_;
    // White glyphs: the colour is applied when drawing, so a colour change costs nothing.
    TextSurface surface;
    if (text.lineSpacing == 1.0f) {
        surface = text_->Render(text.text, pixelSize, Color::White(), wrapWidth,
                                ToRasterAlign(text.horizontal));
    } else {
        int step = std::max(
            1, int(std::lround(float(TextRasterizer::LineHeight(pixelSize)) * text.lineSpacing)));
        surface = Stack(*text_, text_->Lines(text.text, pixelSize, wrapWidth), pixelSize, step,
                        text.horizontal);
    }
    if (!surface) return &e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!e.texture) {
        if (!textureFailureLogged_)
            Log::Warn(std::string("UiPainter: cannot make a label texture (") +
                      std::to_string(surface->w) + "x" + std::to_string(surface->h) +
                      "): " + SDL_GetError());
        textureFailureLogged_ = true;
        return &e;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.serial = ++textureSerial_;
    e.width = surface->w;
    e.height = surface->h;
    return &e;
}

Vec2 UiPainter::Measure(const Text& text, float wrapWidth) {
    const Canvas* canvas = UiRect::CanvasOf(text.GetObject());
    float p = (canvas ? canvas->Scale() : 1.0f) * kx_;
    if (p <= 0) p = 1;
    int pixelSize = int(std::lround(text.fontSize * p));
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
        if (e.owner.get() != it->first || e.lastUsed + 600 < frame_) {
            if (e.texture) SDL_DestroyTexture(e.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(measures_, [](const auto& kv) { return kv.second.owner.get() != kv.first; });
    // Over the byte bound: the textures drawn longest ago go, never this frame's.
    for (size_t bytes = CachedTextBytes(); bytes > kTextCacheBytes;) {
        auto oldest = texts_.end();
        for (auto it = texts_.begin(); it != texts_.end(); ++it)
            if (it->second.lastUsed < frame_ &&
                (oldest == texts_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == texts_.end()) break;
        bytes -= size_t(oldest->second.width) * size_t(oldest->second.height) * 4;
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        texts_.erase(oldest);
    }
}

size_t UiPainter::CachedTextBytes() const {
    size_t bytes = 0;
    for (const auto& [text, e] : texts_) bytes += size_t(e.width) * size_t(e.height) * 4;
    return bytes;
}

}  // namespace eng
