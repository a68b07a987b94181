// The player's ship: the fighter of the model catalogue, its engine glow, the shield
// bubble, its trigger collider, and every template the ship fires and places.
//
// Child 0 ("Hull": fuselage, nose, canopy) and child 1 ("Wings": wings, cannons,
// nacelles and the engine flames) are what a death hides; "Shield" waits inactive.

#include <string>

#include "content/Content.h"
#include "content/Layers.h"
#include "content/TemplateKit.h"
#include "content/WeaponKinds.h"
#include "content/models/Models.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"

namespace content {
namespace {

using eng::Color;
using eng::Object;
using eng::SpriteShape;
using eng::Vec3;
using K = TemplateKit;

// Where a new ship appears: low in the middle of the field.
constexpr Vec3 kStart{0, -30, 0};
// A forgiving circle: the fuselage and the wing roots count, the wing tips do not
// (the ship is 5 long and about 4.5 wide).
constexpr float kHitRadius = 1.5f;

void BuildShip(Object& root, const Content& c) {
    const ModelDesc& model = Models::PlayerShip();
    root.SetLayer(kPlayer);
    root.AddComponent<eng::CircleCollider>(kHitRadius);

    Object* hull = K::Child(root, "Hull");
    Object* wings = K::Child(root, "Wings");
    for (const ModelPart& part : model.parts) K::AddPart(part.group == 0 ? *hull : *wings, part);
    // The engines: a blue-white plume and a glow at each nozzle, hidden with the wings.
    const Color plume{0.45f, 0.75f, 1.0f};
    int n = 0;
    for (const Vec3& port : model.enginePorts) {
        K::AddEngineFlame(*wings, "EngineFlame" + std::to_string(n), port, 1.0f, plume);
        K::SpriteChild(*wings, "EngineGlow" + std::to_string(n), SpriteShape::Glow,
                       plume.WithAlpha(0.85f), {1.9f, 1.9f}, true, kOrderWorld, port);
        ++n;
    }

    Object* shield = root.GetScene().Instantiate(c.Shield, &root);
    shield->SetLocalPosition({});
    shield->SetActive(false);

    auto* p = root.AddComponent<PlayerS>();
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.build) p->WeaponShot(kind.type) = &c.Weapon(kind.type);
    p->Shield = shield;
    for (const eng::Template& t : c.VfxExplosions) p->PrefabVfxExplosions.push_back(&t);
    for (const eng::Template& t : c.VfxBlastBall) p->PrefabsVfxBlastBall.push_back(&t);

    auto* d = root.AddComponent<LevelDirectorS>();
    d->Enemy = &c.Enemy;
    d->WallStatic = &c.WallStatic;
    d->WallMoving = &c.WallMoving;
    d->WallDouble = &c.WallDouble;
    d->RouteSineWave = &c.RouteSineWave;
    d->RouteAngleLeft = &c.RouteAngleLeft;
    d->RouteAngleRight = &c.RouteAngleRight;
    d->RouteCircleLeft = &c.RouteCircleLeft;
    d->RouteCircleRight = &c.RouteCircleRight;
    d->Loot = &c.Loot;
    d->Asteroid = &c.Asteroid;
    d->Boss = &c.Boss;
    for (const Content::Hazard& hazard : c.Hazards) {
        HazardKind kind = hazard.kind;
        kind.prefab = &hazard.prefab;
        d->Hazards.push_back(kind);
    }
}

}  // namespace

void BuildPlayer(Content& c) {
    // The contact rules know the ship by this name's beginning.
    c.Player = {"PlayerShip", kStart, {}, {1, 1, 1}, [&c](Object& o) { BuildShip(o, c); }};
}

}  // namespace content
