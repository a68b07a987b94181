/*
 * Assembles interface elements from scene objects: the rectangle comes first, then the surface
 * image, the control component and any caption object below it. Make places an object around its
 * parent's centre, while Fill and the direct Stretch calls tie its edges to the parent. Colours
 * and text sizes come mostly from the builder's own copy of the theme and are written into the
 * components once, at creation. The scene is held by reference, so it must outlive the builder.
 */
#include "engine/ui/UiBuilder.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace eng {

UiBuilder::UiBuilder(Scene& scene, const UiTheme& theme) : scene_(scene), theme_(theme) {}

Object* UiBuilder::Canvas(const std::string& name) {
    Object* root = scene_.CreateObject(name);
    // The eng:: prefix is needed because inside this class the plain name Canvas means the method.
    root->AddComponent<eng::Canvas>();
    return root;
}

Object* UiBuilder::EventSystem(const std::string& name) {
    Object* o = scene_.CreateObject(name);
    o->AddComponent<eng::EventSystem>();
    return o;
}

Object* UiBuilder::Make(Object* parent, const std::string& name, Vec2 position, Vec2 size) {
    Object* o = scene_.CreateObject(name, parent);
    o->AddComponent<UiRect>()->Place({0.5f, 0.5f}, position, size);
    return o;
}

Object* UiBuilder::Rect(Object* parent, const std::string& name, Vec2 position, Vec2 size) {
    return Make(parent, name, position, size);
}

Object* UiBuilder::Fill(Object* parent, const std::string& name, float inset) {
    Object* o = scene_.CreateObject(name, parent);
    o->AddComponent<UiRect>()->Stretch({0, 0}, {1, 1}, inset, inset, inset, inset);
    return o;
}

UiImage* UiBuilder::Style(Object* object, const UiSurfaceStyle& s) {
    // An image that is already there is reused, so an object can be styled again. Fields not set
    // below, such as raycastTarget, keep their values.
    UiImage* image = object->Get<UiImage>();
    if (!image) image = object->AddComponent<UiImage>();
    image->color = s.top;
    image->gradient = true;
    image->gradientBottom = s.bottom;
    image->borderColor = s.border;
    image->borderWidth = s.borderWidth;
    image->cornerRadius = s.cornerRadius;
    image->highlightColor = s.highlight;
    image->shadowColor = s.shadow;
    image->shadowOffset = s.shadowOffset;
    image->shadowBlur = s.shadowBlur;
    return image;
}

Object* UiBuilder::Panel(Object* parent, const std::string& name, Vec2 position, Vec2 size) {
    Object* o = Make(parent, name, position, size);
    Style(o, theme_.panel);
    return o;
}

Text* UiBuilder::Label(Object* parent, const std::string& name, const std::string& text,
                       Vec2 position, Vec2 size, float fontSize, Color color) {
    Text* t = Make(parent, name, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->shadowColor = theme_.textShadow;
    t->shadowOffset = {0, -3};
    return t;
}

Text* UiBuilder::Title(Object* parent, const std::string& name, const std::string& text,
                       Vec2 position, Vec2 size) {
    Text* t = Label(parent, name, text, position, size, theme_.titleSize, theme_.titleColor);
    // Replaces the theme shadow that Label has just set, so these lines must follow that call.
    t->shadowColor = {0.6f, 0.25f, 0.0f, 0.55f};
    t->shadowOffset = {0, -5};
    return t;
}

Button* UiBuilder::MakeButton(Object* parent, const std::string& name,
                              const std::string& captionName, const std::string& caption,
                              Vec2 position, Vec2 size, ButtonStyle style) {
    Object* o = Make(parent, name, position, size);
    // Accent is the fallback: a style added to the enum later would get its look until it is
    // handled here.
    const UiSurfaceStyle& s = style == ButtonStyle::Primary     ? theme_.primaryButton
                              : style == ButtonStyle::Secondary ? theme_.secondaryButton
                                                                : theme_.accentButton;
    Style(o, s);
    Button* b = o->AddComponent<Button>();
    // The caption sits on a child object. Its Text keeps raycastTarget false, so it does not catch
    // presses meant for the button.
    Object* label = Fill(o, captionName, 16);
    Text* t = label->AddComponent<Text>();
    t->text = caption;
    t->fontSize = theme_.captionSize;
    t->color = theme_.captionColor;
    t->shadowColor = {0, 0.02f, 0.12f, 0.45f};
    t->shadowOffset = {0, -3};
    t->wrap = false;
    return b;
}

Slider* UiBuilder::MakeSlider(Object* parent, const std::string& name, Vec2 position, Vec2 size) {
    Slider* s = Make(parent, name, position, size)->AddComponent<Slider>();
    s->trackColor = theme_.trackColor;
    s->fillColor = theme_.fillColor;
    s->fillColorEnd = theme_.fillColorEnd;
    s->knobColor = theme_.knobColor;
    s->knobRingColor = theme_.accentColor;
    // The knob fits the given height up to 64 units, and the track follows it: a height of 40
    // gives a knob of 40 and a track of 12, a height of 100 gives 64 and 19.2.
    s->knobDiameter = std::min(size.y, 64.0f);
    s->trackHeight = s->knobDiameter * 0.3f;
    return s;
}

Toggle* UiBuilder::MakeToggle(Object* parent, const std::string& name,
                              const std::string& captionName, const std::string& caption,
                              Vec2 position, Vec2 size, ToggleGroup* group, ToggleStyle style) {
    Object* o = Make(parent, name, position, size);
    Style(o, theme_.row);
    Toggle* t = o->AddComponent<Toggle>();
    t->style = style;
    t->boxSize = std::min(size.y * 0.62f, 64.0f);
    // The box has the same space above and below, and that space plus 8 at its left. A row 100
    // high gives a box of 62 and an inset of 19 + 8 = 27.
    t->boxInset = (size.y - t->boxSize) * 0.5f + 8;
    t->onColor = theme_.accentColor;
    // A new toggle is off and joining switches nothing on, so a new group has no active toggle
    // until the caller picks one.
    if (group) t->SetGroup(group);
    Object* label = scene_.CreateObject(captionName, o);
    // Must come after boxSize and boxInset are set. In a row 100 high the caption starts at 27 +
    // 62 + 28 = 117.
    label->AddComponent<UiRect>()->Stretch({0, 0}, {1, 1}, t->boxInset + t->boxSize + 28, 0, 16, 0);
    Text* text = label->AddComponent<Text>();
    text->text = caption;
    text->fontSize = theme_.textSize;
    text->color = theme_.textColor;
    text->horizontal = HorizontalAlign::Left;
    text->wrap = false;
    return t;
}

ScrollView* UiBuilder::ScrollText(Object* parent, const std::string& name,
                                  const std::string& textName, const std::string& text,
                                  const std::string& scrollbarName, Vec2 position, Vec2 size) {
    const float barWidth = 14, gap = 18;
    // The plain name goes to the viewport, which carries the returned ScrollView; this outer
    // object gets the suffix. To move the whole element, including its bar, move the frame and not
    // the view's own object.
    Object* frame = Make(parent, name + "Frame", position, size);
    Style(frame, theme_.row);
    // Style has made sure the image exists, so Get cannot give null here. The frame is only a
    // backdrop and must not catch the pointer.
    frame->Get<UiImage>()->raycastTarget = false;
    Object* viewport = scene_.CreateObject(name, frame);
    // The right inset is 14 + 2 * 18 = 50, which leaves room for the bar with a gap on both sides.
    viewport->AddComponent<UiRect>()->Stretch({0, 0}, {1, 1}, 8, 8, barWidth + 2 * gap, 8);
    ScrollView* view = viewport->AddComponent<ScrollView>();
    Object* content = scene_.CreateObject(name + "Content", viewport);
    UiRect* c = content->AddComponent<UiRect>();
    // Anchors and pivot all lie on the top edge, so a change of height moves only the bottom end.
    // A zero sizeDelta.x keeps the content as wide as the viewport.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, size.y};
    Object* label = scene_.CreateObject(textName, content);
    label->AddComponent<UiRect>()->Stretch({0, 0}, {1, 1}, 28, 24, 12, 24);
    Text* t = label->AddComponent<Text>();
    t->text = text;
    t->fontSize = theme_.textSize;
    t->color = theme_.textColor;
    t->horizontal = HorizontalAlign::Left;
    t->vertical = VerticalAlign::Top;
    t->lineSpacing = 1.1f;
    view->content = c;
    view->contentPadding = 24;  // the label is inset as much from the content's ends
    // The bar is a child of the frame and not of the content, so it stays in place while the text
    // scrolls.
    Object* barObj = scene_.CreateObject(scrollbarName, frame);
    // Both anchors lie on the frame's right edge, so the anchors give the bar no width. The next
    // two lines set its width and x and must stay after this call.
    barObj->AddComponent<UiRect>()->Stretch({1, 0}, {1, 1}, 0, 28, gap, 28);
    barObj->Get<UiRect>()->sizeDelta.x = barWidth;
    // With a centred pivot the middle lies at -18 - 7 = -25, so the bar covers 32 to 18 units from
    // the right edge.
    barObj->Get<UiRect>()->anchoredPosition.x = -gap - barWidth * 0.5f;
    Scrollbar* bar = barObj->AddComponent<Scrollbar>();
    bar->handleColor = theme_.accentColor.WithAlpha(0.9f);
    view->scrollbar = bar;
    return view;
}

}  // namespace eng
