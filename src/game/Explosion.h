#pragma once
// The explosion every destroyed thing shows: ship, enemy, asteroid and boss.
//
// Draws v uniformly in 0..1; when v > 0.5 it creates effect 0 and plays
// SfxExplosion1, otherwise effect 1 and SfxExplosion2. The effect goes at `position`
// with no rotation and no parent; the sound goes through GameS::PlaySound. A missing
// effect is skipped (the draw and the sound still happen).

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Template.h"

namespace eng {
class Scene;
}

void Explode(eng::Scene& scene, const std::vector<eng::TemplatePtr>& effects, eng::Vec3 position);
