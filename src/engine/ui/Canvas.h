#pragma once
// The root of an interface hierarchy: maps a portrait reference resolution onto the screen.
//
// Every interface element is an ordinary scene object under a Canvas, so the game finds
// them by name in hierarchy order. Sizes, positions and font sizes below a canvas are in
// reference units: the canvas is designed for 1080 x 1920 and shown at the scale that fits
// that into the screen's play area (Screen::Width x Screen::Height pixels). The canvas itself
// covers the whole screen, so on a screen wider or taller than 9:16 it is larger than the
// reference in one direction and anchored elements keep to the screen's edges.
//
// Canvases are drawn in sortOrder (then creation order), each hierarchy depth first: later
// objects cover earlier ones, and the pointer meets the topmost first.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    // Reference resolution in reference units (portrait).
    Vec2 referenceResolution{1080, 1920};
    // Higher sort orders are drawn later (on top) and hit first.
    int sortOrder = 0;

    // Screen pixels per reference unit: the largest scale at which the reference
    // resolution fits the screen. Always > 0.
    float Scale() const;
    // The canvas size in reference units: the whole screen divided by Scale().
    Vec2 Size() const;

    // The canvases of a scene whose objects are active, in drawing order.
    static std::vector<Canvas*> ActiveCanvases(const Scene& scene);
};

}  // namespace eng
