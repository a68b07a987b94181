/*
 * Carries a firer's ShotDefinition onto a projectile: FireShot makes the object, shifts it if
 * asked and arms it through ArmShot, while Of reads an armed shot back so that side balls can be
 * armed like their root.
 */
#include "projectiles/Shot.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

// Position, rotation and muzzle keep their defaults; ArmShot reads none of them.
ShotDefinition ShotDefinition::Of(const WeaponBaseS& shot) {
    ShotDefinition d;
    d.side = shot.OwnerType;
    d.owner = shot.Owner.get();
    d.speed = shot.AmmoSpeed();
    d.effect = shot.AmmoVfxPrefab();
    d.colors = shot.AmmoColors();
    d.direction = shot.AmmoVector();
    d.damage = shot.Damage;
    return d;
}

void ArmShot(WeaponBaseS& shot, const ShotDefinition& definition) {
    shot.OwnerType = definition.side;
    shot.Owner = definition.owner;
    shot.Init(definition.speed, definition.effect, definition.colors, definition.direction);
    if (definition.damage) shot.Damage = *definition.damage;
}

WeaponBaseS* FireShot(eng::Scene& scene, const eng::Template& shot,
                      const ShotDefinition& definition) {
    eng::Object* object = scene.Instantiate(shot, definition.position, definition.rotation);
    auto* base = object->Get<WeaponBaseS>();
    if (!base) return nullptr;
    // The shift is added along the world axes, whatever the definition's rotation.
    if (definition.muzzle) object->SetPosition(object->Position() + base->PositionShift);
    ArmShot(*base, definition);
    return base;
}
