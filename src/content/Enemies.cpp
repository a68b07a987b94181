// Enemies and hazards: the enemy ship and its nine models, the five routes, the three
// walls, the asteroid and its five rocks, and the loot pickup with its seven looks.
//
// Contact names: the collider of an enemy ship sits on its model's root ("Enemy..."), a
// wall's on the object named "Wall...", a rock's on the model's root ("Asteroid..."), the
// loot's on its root ("Loot"). Colliders are on the layers of Layers.h.

#include <string>

#include "content/Content.h"
#include "content/Layers.h"
#include "content/TemplateKit.h"
#include "content/WeaponKinds.h"
#include "content/models/Models.h"
#include "enemies/AsteroidS.h"
#include "enemies/EnemyS.h"
#include "enemies/LootS.h"
#include "enemies/RouteFollowS.h"
#include "enemies/RouteS.h"
#include "enemies/WallDoubleS.h"
#include "enemies/WallMovingS.h"
#include "enemies/WallStaticS.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"

namespace content {
namespace {

using eng::Color;
using eng::Object;
using eng::ParticleSystem;
using eng::SpriteShape;
using eng::Vec2;
using eng::Vec3;
using K = TemplateKit;

// Where a route begins: the top edge of the play field (orthographic size 42).
constexpr float kRouteTopY = 42.0f;
// A rock's drift speed is its push over its mass: 22 / 2 = 11 units per second in
// Challenge (the field is crossed in about 8 s), 5.5 in Relax.
constexpr float kAsteroidMass = 2.0f;
// The catalogue's rocks (2.5..5 across) a little larger, so they read as a hazard.
constexpr float kRockScale = 1.25f;
// Walls: the block is 1 × 2 (x × y) in the play plane; the spawner stretches it along x.
constexpr Vec2 kWallBlock{1.0f, 2.0f};
// The double wall's halves start this far either side of the centre line and swing out
// from there (the first half between −15 and −20..−41): a gap of 12 opening and closing.
constexpr float kWallHalfStart = 18.0f;

// ---- Enemy ships ----

void BuildShipModel(Object& root, int index) {
    const ModelDesc& model = Models::EnemyShip(index);
    root.SetLayer(kEnemy);
    root.AddComponent<eng::CircleCollider>(model.collisionRadius);
    // Child 0 holds the parts the ship tints, one random colour each; glass and eyes
    // keep their own glow beside it.
    Object* hull = K::Child(root, "Hull");
    K::AddParts(*hull, model, true);
    K::AddParts(root, model, false);
    // Every ship shows its drive; a model without engine ports glows from its tail.
    std::vector<Vec3> ports = model.enginePorts;
    if (ports.empty()) ports.push_back({0, -0.85f * model.collisionHalfExtents.y, 0});
    const float flameScale = ports.size() > 2 ? 0.7f : 0.9f;
    int n = 0;
    for (const Vec3& port : ports)
        K::AddEngineFlame(root, "EngineFlame" + std::to_string(n++), port, flameScale,
                          Color{1.0f, 0.5f, 0.2f});
}

void BuildEnemy(Object& root, const Content& c) {
    auto* enemy = root.AddComponent<EnemyS>();
    eng::TemplatePtr* models[] = {
        &enemy->PrefabSpaceship2, &enemy->PrefabSpaceship3, &enemy->PrefabSpaceship4,
        &enemy->PrefabSpaceship5, &enemy->PrefabSpaceship6, &enemy->PrefabSpaceship7,
        &enemy->PrefabSpaceship8, &enemy->PrefabSpaceship9, &enemy->PrefabSpaceship10};
    for (size_t i = 0; i < c.Spaceships.size(); ++i) *models[i] = &c.Spaceships[i];
    for (const eng::Template& t : c.VfxExplosions) enemy->VfxExplosions.push_back(&t);
    for (const eng::Template& t : c.VfxBlastBall) enemy->PrefabsVfxBlastBall.push_back(&t);
    root.AddComponent<RouteFollowS>();
}

// ---- Routes ----

struct Curve {
    Vec3 p0, p1, p2, p3;
};

Curve Mirrored(const Curve& c) {
    auto m = [](Vec3 p) { return Vec3{-p.x, p.y, p.z}; };
    return {m(c.p0), m(c.p1), m(c.p2), m(c.p3)};
}

void BuildRoute(Object& root, const std::vector<Curve>& segments, RouteS::RouteTypes type) {
    root.SetTag("Route");
    int n = 0;
    for (const Curve& c : segments) {
        Object* segment = K::Child(root, "Segment" + std::to_string(n++));
        auto* route = segment->AddComponent<RouteS>();
        route->RouteType = type;
        const Vec3 points[] = {c.p0, c.p1, c.p2, c.p3};
        for (int i = 0; i < 4; ++i)
            route->Points.emplace_back(
                K::Child(*segment, std::string("P").append(std::to_string(i)), points[i]));
    }
}

// The circle routes, for a ship entering on the right: down from the top, a sweep to the
// left, a loop, and a dive out through the bottom of the field (local coordinates from
// the spawn point; the mirror image serves ships entering on the left). A segment takes
// 55 / speed seconds: 5 s in Challenge, about 8 s in Relax.
const std::vector<Curve> kCircleLeft = {
    {{0, 0}, {0, -18}, {-6, -30}, {-15, -30}},
    {{-15, -30}, {-24.3f, -30}, {-24.3f, -16}, {-15, -16}},
    {{-15, -16}, {-3, -16}, {-3, -52}, {-6, -100}},
};

std::vector<Curve> MirroredRoute(const std::vector<Curve>& route) {
    std::vector<Curve> out;
    for (const Curve& c : route) out.push_back(Mirrored(c));
    return out;
}

// The routes no operation uses, kept as whole routes all the same: a weave down the
// field, and a dive angled to one side.
const std::vector<Curve> kSineWave = {
    {{0, 0}, {12, -14}, {-12, -28}, {0, -42}},
    {{0, -42}, {12, -56}, {-12, -70}, {0, -100}},
};
const std::vector<Curve> kAngleLeft = {
    {{0, 0}, {0, -10}, {-8, -24}, {-16, -36}},
    {{-16, -36}, {-24, -48}, {-22, -80}, {-20, -100}},
};

// ---- Walls ----

// A soft warning glow behind a wall (drawn before the wall, so it shows around it).
void WallGlow(Object& wall, Vec2 size, Color color) {
    K::SpriteChild(wall, "WallGlow", SpriteShape::Glow, color, {size.x * 1.25f, size.y + 3.5f},
                   true, kOrderWorld - 1);
}

void WallBlock(Object& root, Color glow) {
    root.SetLayer(kWall);
    auto* mesh = root.AddComponent<eng::MeshRenderer>(Models::WallBlock());
    mesh->GetMaterial().color = Color{0.55f, 0.58f, 0.62f};
    mesh->GetMaterial().metallic = 0.4f;
    mesh->GetMaterial().smoothness = 0.6f;
    root.AddComponent<eng::BoxCollider>(kWallBlock);
    WallGlow(root, kWallBlock, glow);
}

void WallHalf(Object& root, const char* name, float x) {
    const ModelDesc& half = Models::WallHalf();
    Object* o = K::Child(root, name, {x, 0, 0});
    o->SetLayer(kWall);
    if (!half.parts.empty()) {
        const ModelPart& part = half.parts[0];
        auto* mesh = o->AddComponent<eng::MeshRenderer>(part.mesh);
        mesh->GetMaterial().color = part.color;
        mesh->GetMaterial().metallic = part.metallic;
        mesh->GetMaterial().smoothness = part.smoothness;
    }
    const Vec2 size{half.collisionHalfExtents.x * 2, half.collisionHalfExtents.y * 2};
    o->AddComponent<eng::BoxCollider>(size);
    WallGlow(*o, size, Color{0.4f, 0.8f, 1.0f, 0.3f});
}

// ---- Asteroids ----

void BuildRock(Object& root, int index) {
    eng::MeshPtr mesh = Models::AsteroidMesh(index);
    root.SetLayer(kEnemy);
    root.SetLocalScale({kRockScale, kRockScale, kRockScale});
    const Vec3 half = mesh->Extents();
    // A rock tumbles in 3D, so its outline in the plane changes: a circle a little
    // inside the mean half size.
    root.AddComponent<eng::CircleCollider>(0.85f * (half.x + half.y + half.z) / 3.0f);
    Object* rock = K::Child(root, "Rock");
    auto* renderer = rock->AddComponent<eng::MeshRenderer>(mesh);
    renderer->GetMaterial().color = Color{0.6f, 0.55f, 0.5f};
    renderer->GetMaterial().metallic = 0.15f;
}

// ---- Loot ----

constexpr float kLootScale = 1.3f;

// The look of a weapon kind's loot: its row's child name and glow, its icon.
void BuildLootLook(Object& root, const WeaponKind& kind) {
    const int type = kinds::Index(kind.type);
    Object* look = K::Child(root, kind.lootLook);
    look->SetActive(false);  // Init shows the one it chose
    const Color glow = kind.lootGlow;
    K::SpriteChild(*look, "Glow", SpriteShape::Glow, glow.WithAlpha(0.8f), {6.0f, 6.0f}, true,
                   kOrderWorld - 1);
    K::SpriteChild(*look, "Halo", SpriteShape::Ring, glow.WithAlpha(0.7f), {4.4f, 4.4f}, true,
                   kOrderWorld - 1);
    Object* icon = K::Child(*look, "Icon");
    icon->SetLocalScale({kLootScale, kLootScale, kLootScale});
    for (const ModelPart& part : Models::LootIcon(type).parts) K::AddPart(*icon, part);
    // A few sparkles rising off the badge, so a pickup catches the eye.
    Object* sparkle = K::Child(*look, "Sparkle");
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->sortingOrder = kOrderWorld;
    ps->main.duration = 1;
    ps->main.prewarm = true;
    ps->main.startLifetime = {0.5f, 1.0f};
    ps->main.startSpeed = {1.0f, 3.0f};
    ps->main.startSize = {0.3f, 0.7f};
    ps->main.startColor = glow;
    ps->main.simulationSpace = ParticleSystem::Space::World;
    ps->main.maxParticles = 30;
    ps->emission.rateOverTime = 14;
    ps->shape.shape = ParticleSystem::Shape::Circle;
    ps->shape.radius = 2.0f;
    ps->renderer.shape = SpriteShape::Glow;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = K::Keys({Color::White()}, {0.0f, 1.0f, 0.0f});
}

void BuildLoot(Object& root) {
    root.SetLayer(kLoot);
    root.AddComponent<eng::CircleCollider>(2.0f);
    root.AddComponent<LootS>();
    for (const WeaponKind& kind : WeaponKinds()) BuildLootLook(root, kind);
}

}  // namespace

void BuildEnemies(Content& c) {
    for (int i = 0; i < Models::ENEMY_COUNT; ++i)
        c.Spaceships[size_t(i)] = {
            "EnemySpaceship" + std::to_string(i + 2), {}, {}, {1, 1, 1}, [i](Object& o) {
                BuildShipModel(o, i);
            }};
    // Turned half round: the ship's up axis (its nose, its line of fire) points down.
    c.Enemy = {
        "Enemy", {}, eng::Quat::AboutZ(180), {1, 1, 1}, [&c](Object& o) { BuildEnemy(o, c); }};

    using RT = RouteS::RouteTypes;
    const Vec3 top{0, kRouteTopY, 0};
    c.RouteCircleLeft = {"RouteCircleLeft", top, {}, {1, 1, 1}, [](Object& o) {
                             BuildRoute(o, kCircleLeft, RT::CircleLeft);
                         }};
    c.RouteCircleRight = {"RouteCircleRight", top, {}, {1, 1, 1}, [](Object& o) {
                              BuildRoute(o, MirroredRoute(kCircleLeft), RT::CircleRight);
                          }};
    c.RouteSineWave = {"RouteSineWave", top, {}, {1, 1, 1}, [](Object& o) {
                           BuildRoute(o, kSineWave, RT::SineWave);
                       }};
    c.RouteAngleLeft = {"RouteAngleLeft", top, {}, {1, 1, 1}, [](Object& o) {
                            BuildRoute(o, kAngleLeft, RT::AngleLeft);
                        }};
    c.RouteAngleRight = {"RouteAngleRight", top, {}, {1, 1, 1}, [](Object& o) {
                             BuildRoute(o, MirroredRoute(kAngleLeft), RT::AngleRight);
                         }};

    c.WallStatic = {"WallStatic", {}, {}, {1, 1, 1}, [](Object& o) {
                        WallBlock(o, Color{1.0f, 0.35f, 0.2f, 0.35f});
                        o.AddComponent<WallStaticS>();
                    }};
    c.WallMoving = {"WallMoving", {}, {}, {1, 1, 1}, [](Object& o) {
                        WallBlock(o, Color{1.0f, 0.75f, 0.2f, 0.35f});
                        o.AddComponent<WallMovingS>();
                    }};
    c.WallDouble = {"WallDouble", {}, {}, {1, 1, 1}, [](Object& o) {
                        WallHalf(o, "WallLeft", -kWallHalfStart);
                        WallHalf(o, "WallRight", kWallHalfStart);
                        o.AddComponent<WallDoubleS>();
                    }};

    for (int i = 0; i < Models::ASTEROID_COUNT; ++i)
        c.AsteroidModels.push_back(
            {"AsteroidRock" + std::to_string(i), {}, {}, {1, 1, 1}, [i](Object& o) {
                 BuildRock(o, i);
             }});
    c.Asteroid = {"Asteroid", {}, {}, {1, 1, 1}, [&c](Object& o) {
                      o.AddComponent<eng::Rigidbody>(kAsteroidMass);
                      auto* asteroid = o.AddComponent<AsteroidS>();
                      for (const eng::Template& t : c.AsteroidModels)
                          asteroid->Models.push_back(&t);
                      for (const eng::Template& t : c.VfxExplosions)
                          asteroid->VfxExplosions.push_back(&t);
                  }};

    c.Loot = {"Loot", {}, {}, {1, 1, 1}, BuildLoot};
}

}  // namespace content
