#pragma once
// A text label: UTF-8 text drawn inside its object's rectangle.
//
// The same component serves as the game's "3D text" (TextMesh): labels over the play field
// are interface labels on a canvas too. Fields are read by the painter every frame; change
// them freely. The painter keeps the rendered text until text, size, wrap width, alignment
// or line spacing change (a colour change costs nothing).

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Text : public Component {
public:
    std::string text;     // UTF-8; "\n" breaks a line
    float fontSize = 48;  // em size in reference units
    Color color = Color::White();
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool wrap = true;          // break lines at the rectangle's width
    float lineSpacing = 1.0f;  // multiplier of the font's line distance (1.25 em)
    // A drop shadow under the glyphs; none while its alpha is 0. Offset in reference units.
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{0, -4};
    // Labels do not catch the pointer unless asked to.
    bool raycastTarget = false;

    // The size the text needs when laid out `wrapWidth` reference units wide (0: no
    // wrapping), in reference units. Uses the installed measurer (the painter, which knows
    // the fonts); without one, an estimate from the character count.
    Vec2 PreferredSize(float wrapWidth) const;

    // Installed by the backend that draws text: returns the laid-out size in reference units.
    using Measurer = std::function<Vec2(const Text& text, float wrapWidth)>;
    static void SetMeasurer(Measurer measurer);
};

// The game's 3D text is the same label.
using TextMesh = Text;

}  // namespace eng
