#pragma once
// Recolouring the colour-over-lifetime gradient of a shot's particle effect.
//
// A new gradient is built from the effect's current one: the colour keys take the
// shot's colours at the old key times, the alpha keys are copied unchanged. Nothing
// happens when the object has no particle system, its colour over lifetime is off, no
// colour is given, or the gradient has fewer keys than the recolouring needs (the
// template's colours then stay).

#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Object;
}

// Laser beams (the player's and the boss's sweep): key 0 takes colors[0], key 1
// colors[1] (colors[0] again when only one is given).
void RecolourTwoKeys(eng::Object* vfx, const std::vector<eng::Color>& colors);
// The laser pulse: keys 0 and 1 take colors[0]; key 2 keeps its own colour and time.
void RecolourThreeKeys(eng::Object* vfx, const std::vector<eng::Color>& colors);
