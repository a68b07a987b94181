#pragma once
// The look of the interface in one place: colours and sizes that UiBuilder gives to the
// panels, buttons, sliders, toggles and labels it makes. Reference units (see Canvas.h).
// The default is a dark, glassy space look with cyan and violet accents.

#include "engine/core/Math.h"

namespace eng {

// One way a surface looks: gradient fill, border, gloss and shadow.
struct UiSurfaceStyle {
    Color top;
    Color bottom;
    Color border;
    float borderWidth = 0;
    float cornerRadius = 0;
    Color highlight = Color::Clear();
    Color shadow = Color::Clear();
    Vec2 shadowOffset{0, -10};
    float shadowBlur = 24;
};

struct UiTheme {
    UiSurfaceStyle panel;
    UiSurfaceStyle primaryButton;
    UiSurfaceStyle secondaryButton;
    UiSurfaceStyle accentButton;
    UiSurfaceStyle row;  // the background of a toggle row or a list entry

    Color titleColor;
    Color textColor;
    Color mutedTextColor;
    Color captionColor;
    Color textShadow;
    float titleSize = 80;
    float textSize = 44;
    float captionSize = 50;

    Color trackColor;
    Color fillColor;
    Color fillColorEnd;
    Color knobColor;
    Color accentColor;  // toggles that are on, slider knob rings, scroll bar handles

    static const UiTheme& Default();
};

}  // namespace eng
