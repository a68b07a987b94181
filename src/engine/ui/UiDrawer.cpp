/*
 * Flattens the active canvases of a scene into one ordered list of clip, geometry and text
 * operations. Record walks each canvas's objects depth first, a parent's own look before its
 * children, and hands down a Frame by value with the scale, clip, offset and fading, so a change
 * made for one subtree does not leak into its siblings. Shapes pile up in geometry_ and become an
 * operation only when a clip change, a label or the end of the recording calls for it; that flush
 * is what keeps the painting order right. A signature of the finished list is returned to the
 * caller.
 */
#include "engine/ui/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/FrameSignature.h"
#include "engine/render/Screen.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace eng {
namespace {

using Box = UiGeometry::Box;

// How a node's colours are changed: its control's state tint and saturation, and the fading
// of its parents.
struct Look {
    Color tint = Color::White();
    float saturation = 1;
    // Kept apart from the tint because shadows, highlights and glows skip the tint's colour but
    // must still fade with the parents.
    float alpha = 1;
};

// Saturation is applied before the tint, so the tint itself is not greyed. The weights add up to
// 1, which leaves greys unchanged; pure red at saturation 0 becomes 0.3 in all three channels.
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

uint8_t Byte(float v) {
    // The clamp keeps values outside 0 to 1 from wrapping around in the byte; 0.5 gives 128.
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a size of zero, not a negative one: spans 0..10 and 20..30
    // yield x 20 and width 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The pixels a box touches.
PixelRect Covering(Box b) {
    // Rounds outwards so that partly covered edge pixels stay inside: x 10.4 with width 5 covers
    // 10 to 16.
    int x0 = int(std::floor(b.x)), y0 = int(std::floor(b.y));
    int x1 = int(std::ceil(b.x + b.w)), y1 = int(std::ceil(b.y + b.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The ring of the keyboard's focus around a control's body (output pixels): two rings just
// outside it, the outer one faint, a glow around the control.
void PaintFocus(UiGeometry& geometry, Box body, float radius, float px, Color color) {
    for (auto [gap, width, strength] : {std::tuple{8.0f, 8.0f, 1.0f}, {20.0f, 8.0f, 0.3f}}) {
        float g = gap * px;
        Box ring{body.x - g, body.y - g, body.w + 2 * g, body.h + 2 * g};
        // The radius grows by the same gap as the box, so the ring's corners stay concentric with
        // the body's.
        geometry.StrokeRoundedRect(ring, radius + g, std::max(1.5f, width * px),
                                   Faded(color, strength));
    }
}

}  // namespace

UiDrawer::UiDrawer(UiTextImages& images) : images_(images) {}

void UiDrawer::Clear() {
    data_.Clear();
}

uint64_t UiDrawer::Record(const Scene& scene, const PixelRect& area) {
    geometry_.NewFrame();
    data_.Clear();
    outX_ = float(area.x);
    outY_ = float(area.y);
    // Output pixels per screen pixel: an area 540 wide for a screen of 1080 gives 0.5. The lower
    // bound of 1 avoids a division by zero.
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
    // Picks up the shapes drawn since the last clip or label; it must run before Signature, which
    // reads the counts from the list.
    FlushGeometry();
    return Signature();
}

// Moves the waiting shapes to the end of the shared vertex and index arrays and records their
// range. If the array grows from 100 to 148 vertices, the operation starts at 100 and counts 48.
// With nothing waiting no operation is added.
void UiDrawer::FlushGeometry() {
    if (geometry_.Empty()) return;
    UiDrawOp op;
    op.kind = UiDrawOp::Kind::Geometry;
    op.firstVertex = int(data_.vertices.size());
    op.firstIndex = int(data_.indices.size());
    geometry_.MoveTo(data_.vertices, data_.indices);
    op.vertexCount = int(data_.vertices.size()) - op.firstVertex;
    op.indexCount = int(data_.indices.size()) - op.firstIndex;
    data_.ops.push_back(op);
}

uint64_t UiDrawer::Signature() const {
    // Every op with what it draws: the shapes, the serial of a label's texture, rectangles
    // and colours.
    FrameSignature sig;
    for (const UiDrawOp& op : data_.ops) {
        // The first vertex and index are left out since they follow from the counts of the
        // operations before. Everything is copied into plain 32-bit words, so no padding bytes get
        // into the signature.
        const uint32_t head[] = {uint32_t(op.kind),       uint32_t(op.vertexCount),
                                 uint32_t(op.indexCount), uint32_t(op.imageSerial),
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

// Reference rectangles count y upwards from the bottom, output counts downwards, so the top edge
// is taken from y + height: y 100 and height 50 on a 1920 screen at scale 1 start at 1770. The
// frame's offset is already in output pixels and is added unscaled.
UiBox UiDrawer::ToOutput(const UiBox& ref, const Frame& f) const {
    float sx = f.scale * kx_, sy = f.scale * ky_;
    return {outX_ + ref.x * sx + f.offset.x,
            outY_ + (screenH_ - (ref.y + ref.height) * f.scale) * ky_ + f.offset.y, ref.width * sx,
            ref.height * sy};
}

void UiDrawer::SetClip(const Frame& f) {
    // The shapes gathered so far belong under the old clip, so they must enter the list before the
    // new one.
    FlushGeometry();
    UiDrawOp op;
    op.kind = UiDrawOp::Kind::Clip;
    op.clipped = f.clipped;
    op.rect = f.clip;
    data_.ops.push_back(op);
}

void UiDrawer::PaintNode(const Object& o, const Frame& frame) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!o.ActiveSelf() || o.IsDestroying()) return;
    UiImage* image = nullptr;
    Text* text = nullptr;
    Selectable* selectable = nullptr;
    ScrollView* view = nullptr;
    for (const auto& c : o.Components()) {
        Component* p = c.get();
        // The first component of each kind wins. Slider, toggle, button and scroll bar are later
        // found by casting that one selectable, so a second one on the same object is not painted.
        if (!image) image = dynamic_cast<UiImage*>(p);
        if (!text) text = dynamic_cast<Text*>(p);
        if (!selectable) selectable = dynamic_cast<Selectable*>(p);
        if (!view) view = dynamic_cast<ScrollView*>(p);
    }
    // Has to come before the rectangles of this subtree are read, so that they reflect this layout
    // in the same frame.
    if (view) view->Layout();

    const UiBox ref = UiRect::ReferenceRectIn(o, frame.parentRect);
    const UiBox out = ToOutput(ref, frame);
    const Box box{out.x, out.y, out.width, out.height};
    // The horizontal factor serves for radii, widths and depths alike, which keeps circles round
    // even where kx_ and ky_ differ slightly.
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
    // The body sinks while the button is pressed, but `box` stays: the shadow and a scroll view's
    // clip use the resting place.
    Box body = box;
    body.y += sink;

    if (image) {
        float radius = image->cornerRadius * px;
        if (image->shadowColor.a > 0) {
            Box shadow = box;
            shadow.x += image->shadowOffset.x * px;
            // The shadow offset counts y upwards and the output downwards, hence the minus.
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
            // Ends exactly at the body's middle, since the inset is taken off the height again,
            // and fades to nothing there.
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
        // Taken from the resting diameter, so the track and the knob's centre do not shift when a
        // press enlarges the knob. The limit of half the width keeps x0 from passing x1 on a very
        // narrow slider. With width 300 and diameter 60 the centre runs from 30 to 270, and a
        // value of 0.25 puts it at 90.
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
        // Reaches half a thickness past the knob's centre, so at value 0 it is still `th` wide, a
        // full round cap, and not an empty box.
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
                // The shadow shape in the on colour serves as a glow, drawn first so that the dot
                // lies over it.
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
                // The tick's corners are fractions of the box with y pointing down; for a box of
                // 60 they are about (16, 32), (26, 42) and (45, 20). Both strokes share p1.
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
        // The handle never gets shorter than the bar's shorter side, which is at most body.h, so
        // the clamp's limits stay in order. A bar 400 high and 20 wide with size 0.25 has a handle
        // of 100 and a travel of 300; value 1 puts it at the top, value 0 at 300 below.
        float length = std::clamp(Clamp01(bar->size) * body.h, std::min(body.w, body.h), body.h);
        float travel = body.h - length;
        Box handle{body.x, body.y + (1 - bar->Value()) * travel, body.w, length};
        Color hc = Mul(bar->handleColor, look);
        geometry_.FillRoundedRect(handle, radius, hc, Darker(hc, 0.8f));
    }

    // Gets the parent's frame, so a label on the control's own object sinks with it but takes
    // neither its tint nor its disabledAlpha.
    if (text) DrawText(*text, {body.x, body.y, body.w, body.h}, frame);

    Frame child = frame;
    child.parentRect = ref;
    // Carries the caption and other children down with the pressed body.
    child.offset.y += sink;
    // Only the children fade by this; the control itself shows its state through tint and
    // saturation. Nested controls multiply: 0.5 inside 0.5 leaves 0.25.
    if (selectable && !selectable->IsInteractable()) child.alpha *= selectable->disabledAlpha;
    if (view) {
        PixelRect r = Covering(box);
        // Intersecting keeps a view inside another view from painting beyond the outer one.
        child.clip = child.clipped ? Intersect(child.clip, r) : r;
        child.clipped = true;
        SetClip(child);
    }
    for (const Object* c : o.Children()) {
        if (c->Get<Canvas>()) continue;  // painted as a canvas of its own
        PaintNode(*c, child);
    }
    // Brings the parent's clip back for the siblings that follow, and for the focus ring below,
    // which lies outside the body and would be cut off by the view's own clip.
    if (view) SetClip(frame);
    if (selectable && selectable->IsFocused())
        PaintFocus(geometry_, body,
                   image ? image->cornerRadius * px : std::min(body.w, body.h) * 0.5f, px,
                   Faded(selectable->focusColor, alpha));
}

void UiDrawer::DrawText(const Text& text, const UiBox& outputBox, const Frame& frame) {
    const Box box{outputBox.x, outputBox.y, outputBox.width, outputBox.height};
    if (text.text.empty() || text.color.a * frame.alpha <= 0) return;
    float px = frame.scale * kx_;
    // The image is requested at its final pixel size and placed unscaled: font size 48 at 0.5
    // pixels per unit asks for 24.
    int pixelSize = int(std::lround(text.fontSize * px));
    if (pixelSize < 1) return;
    // Zero stands for no wrapping, so a wrapping label in a box narrower than one pixel must ask
    // for at least 1.
    int wrapWidth = text.wrap ? std::max(1, int(box.w)) : 0;
    const UiTextImage* e = images_.ImageFor(text, pixelSize, wrapWidth);
    if (!e || !e->handle) return;
    float x = box.x, y = box.y;
    switch (text.horizontal) {
        case HorizontalAlign::Left:
            break;
        case HorizontalAlign::Center:
            // Text wider than its box gets a negative shift and sticks out equally on both sides:
            // 240 in 200 starts 20 to the left.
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
    // Shapes painted before the label have to lie beneath it. The early returns above come first,
    // so a label that draws nothing does not split the geometry.
    FlushGeometry();
    PixelRect dst{int(std::lround(x)), int(std::lround(y)), e->width, e->height};
    auto copy = [&](const PixelRect& r, Color c) {
        UiDrawOp op;
        op.kind = UiDrawOp::Kind::Text;
        op.image = e->handle;
        op.imageSerial = e->serial;
        op.rect = r;
        // Red sits in the highest byte and alpha in the lowest: opaque red is 0xFF0000FF.
        op.color = uint32_t(Byte(c.r)) << 24 | uint32_t(Byte(c.g)) << 16 |
                   uint32_t(Byte(c.b)) << 8 | Byte(c.a * frame.alpha);
        data_.ops.push_back(op);
    };
    if (text.shadowColor.a > 0) {
        PixelRect s = dst;
        // Rounded apart from the label's position, so the distance between text and shadow stays
        // the same wherever the label lands.
        s.x += int(std::lround(text.shadowOffset.x * px));
        s.y -= int(std::lround(text.shadowOffset.y * px));
        copy(s, text.shadowColor);
    }
    copy(dst, text.color);
}

}  // namespace eng
