#pragma once
// The content's finishing touches on a projectile, applied on the shot's first frame,
// once its firer has set the owner and called Init (see WeaponBaseS). It changes no game
// rule; it only makes the shot look and touch the way its kind intends:
//
//   - layer: the shot moves to the physics layer of its side (the player's shots meet
//     enemies, rocks and walls; the others meet the ship and walls), so pairs that the
//     contact rules would ignore anyway (shot against shot, a shot against its own side)
//     are never tested;
//   - sweep: a fast shot moves several units per frame, more than its own size, so its
//     trigger box is stretched back along its flight to cover one frame's travel (a
//     player's ball at 222 units per second would otherwise skip through a wall);
//   - tint: sprites and particle systems of the template take the shot's colours
//     (AmmoColors[0] for `primary`, AmmoColors[1] or else [0] for `secondary`), keeping
//     their own alpha;
//   - dress: the ball effect the firer chose (AmmoVfxPrefab) is added as a child, its
//     sprites tinted in the secondary colour.
//
// Add it last on the shot's object (after the kind component and, for side balls, after
// the root's components), so that every value it reads is set.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng

namespace content {

class ShotSetupS : public eng::Component {
public:
    bool sweep = false;
    bool dress = false;
    std::vector<eng::Ref<eng::SpriteRenderer>> primary;
    std::vector<eng::Ref<eng::SpriteRenderer>> secondary;
    std::vector<eng::Ref<eng::ParticleSystem>> secondaryParticles;

    // The slowest frame the sweep allows for, seconds (a frame time of 60 per second).
    static constexpr float kSweepFrame = 1.0f / 60.0f;

protected:
    void Start() override;

private:
    void Sweep();
    void Dress();
};

}  // namespace content
