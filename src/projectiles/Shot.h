#pragma once
// Firing a shot: one definition of what a firer hands a projectile, and one function
// that makes the shot and arms it, used by every firer (the ship, enemy ships, the
// boss and its weapons, the double and triple shots' side balls, the tests).
//
//     ShotDefinition shot;
//     shot.side = WeaponBaseS::OwnerTypes::Enemy;
//     shot.owner = &GetObject();
//     shot.speed = 22;
//     shot.colors = colors;
//     shot.position = here;
//     shot.rotation = eng::Quat::AboutZ(theta);
//     FireShot(GetScene(), *WeaponBlastBall, shot);
//
// Arming goes side and owner first, then WeaponBaseS::Init (which arms nothing
// without them), then the damage; ArmShot keeps that order so no firer can get it wrong.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Template.h"
#include "projectiles/WeaponBaseS.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

struct ShotDefinition {
    WeaponBaseS::OwnerTypes side = WeaponBaseS::OwnerTypes::Unknown;
    eng::Object* owner = nullptr;
    int speed = 0;                      // world units per second
    eng::TemplatePtr effect = nullptr;  // the ball effect, or none
    std::vector<eng::Color> colors;     // empty: none
    eng::Vec2 direction{0, 1};          // in the shot's own frame, not normalised
    std::optional<float> damage;        // unset: the template's own Damage
    // Where the shot is made (FireShot): world position and rotation; with `muzzle`,
    // moved by the template's PositionShift.
    eng::Vec3 position;
    eng::Quat rotation;
    bool muzzle = false;

    // What a shot already armed was given (side balls copy their root's).
    static ShotDefinition Of(const WeaponBaseS& shot);
};

// Arms a shot made by other code: side and owner, Init, then the damage if set.
void ArmShot(WeaponBaseS& shot, const ShotDefinition& definition);

// Makes `shot` from its template where the definition says and arms it. Returns its
// WeaponBaseS, or null when the template has none (the object is made all the same).
WeaponBaseS* FireShot(eng::Scene& scene, const eng::Template& shot,
                      const ShotDefinition& definition);
