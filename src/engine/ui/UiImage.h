#pragma once
// A filled shape behind or as an interface element: a rounded rectangle (a pill or a circle
// when the radius reaches half the shorter side) with an optional top-to-bottom gradient,
// a border and a soft drop shadow.
//
// Lengths are reference units (see Canvas.h). A Button, Toggle, Slider or Scrollbar on the
// same object tints the image by its state (normal, highlighted, pressed, disabled): the
// tint multiplies the fill, gradient and border colours.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class UiImage : public Component {
public:
    Color color = Color::White();  // fill; the top colour of a gradient
    bool gradient = false;
    Color gradientBottom = Color::White();
    float cornerRadius = 0;  // clamped to half the shorter side
    Color borderColor = Color::Clear();
    float borderWidth = 0;  // drawn inside the rectangle
    // A soft shadow: the rectangle moved by shadowOffset and blurred over shadowBlur.
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{0, -10};
    float shadowBlur = 24;
    // A thin light line just inside the top edge: the gloss of a raised surface.
    Color highlightColor = Color::Clear();
    // Catches the pointer: the pointer-over-control test counts it, and presses on it go to
    // the control it belongs to (or nowhere).
    bool raycastTarget = true;
};

}  // namespace eng
