// The boss: its template, its three models, and its two own weapons, the sweeping laser
// and the bursting bomb. Its other shots are the common blast ball and laser pulse.
//
// The boss is turned half round like the enemy ships, so its models face the player.
// Its colliders sit on the model's root, a direct child of the boss named "Boss...".

#include <cmath>
#include <string>

#include "boss/BossPartS.h"
#include "boss/BossS.h"
#include "boss/BossWpnBlastBombS.h"
#include "boss/BossWpnLaserAngleS.h"
#include "content/Content.h"
#include "content/Layers.h"
#include "content/ShotSetupS.h"
#include "content/TemplateKit.h"
#include "content/models/MeshBuilder.h"
#include "content/models/Models.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "projectiles/WeaponBaseS.h"

namespace content {
namespace {

using eng::Color;
using eng::Object;
using eng::ParticleSystem;
using eng::SpriteShape;
using eng::Vec2;
using eng::Vec3;
using K = TemplateKit;

// The sweeping laser reaches from the boss across the whole field at any of its angles.
constexpr float kSweepLength = 110.0f;
// The boss's explosions are the common ones at this size.
constexpr float kBossExplosionScale = 2.6f;

void BuildBossModel(Object& root, int index) {
    const ModelDesc& model = Models::BossModel(index);
    root.SetLayer(kEnemy);
    // An octagon inside the model's box: the hull counts, the tips of horns and claws
    // do not.
    const Vec2 half = model.collisionHalfExtents;
    std::vector<Vec2> outline;
    for (int i = 0; i < 8; ++i) {
        const float a = (22.5f + 45.0f * float(i)) * eng::kDegToRad;
        outline.push_back({0.9f * half.x * std::cos(a), 0.85f * half.y * std::sin(a)});
    }
    root.AddComponent<eng::PolygonCollider>(std::move(outline));
    Object* hull = K::Child(root, "Hull");
    for (const ModelPart& part : model.parts) {
        Object* o = K::AddPart(*hull, part);
        o->AddComponent<BossPartS>();
    }
    int n = 0;
    for (const Vec3& port : model.enginePorts)
        K::AddEngineFlame(root, "EngineFlame" + std::to_string(n++), port, 1.5f,
                          Color{1.0f, 0.45f, 0.2f});
}

// A spiked mine: a metal ball with eight horns around a glowing heart.
eng::MeshPtr BombMesh() {
    static const eng::MeshPtr mesh = [] {
        MeshBuilder b("BossBomb");
        b.Icosphere(1.0f, 1);
        for (int i = 0; i < 8; ++i) {
            const float a = 45.0f * float(i) + 22.5f;
            const float r = a * eng::kDegToRad;
            b.Place({-std::sin(r) * 0.8f, std::cos(r) * 0.8f, 0}, {0, 0, a});
            b.Cone(0.28f, 0.75f, 6);
        }
        return b.Build();
    }();
    return mesh;
}

void BuildBomb(Object& o) {
    o.SetTag("Weapon");
    o.SetLayer(kEnemyShot);
    auto* w = o.AddComponent<WeaponBaseS>();
    w->SelfDestroyOnHit = true;
    o.AddComponent<BossWpnBlastBombS>();
    o.AddComponent<eng::CircleCollider>(1.3f);

    auto* glow = K::SpriteChild(o, "Glow", SpriteShape::Glow, {1, 1, 1, 0.9f}, {6.0f, 6.0f}, true,
                                kOrderShots);
    glow->whiteCore = true;
    Object* shell = K::Child(o, "Shell");
    auto* mesh = shell->AddComponent<eng::MeshRenderer>(BombMesh());
    mesh->sortingOrder = kOrderShots;
    mesh->GetMaterial().color = Color{0.3f, 0.3f, 0.36f};
    mesh->GetMaterial().metallic = 0.8f;
    mesh->GetMaterial().smoothness = 0.75f;
    auto* ring = K::SpriteChild(o, "Ring", SpriteShape::Ring, {1, 1, 1, 0.85f}, {4.2f, 4.2f}, true,
                                kOrderShots);

    // Sparks off the fuse, in the bomb's second colour.
    Object* fuse = K::Child(o, "Fuse", {0, -1.2f, 0}, 180);
    auto* ps = fuse->AddComponent<ParticleSystem>();
    ps->sortingOrder = kOrderShots;
    ps->main.duration = 1;
    ps->main.startLifetime = {0.2f, 0.45f};
    ps->main.startSpeed = {4.0f, 9.0f};
    ps->main.startSize = {0.3f, 0.6f};
    ps->main.simulationSpace = ParticleSystem::Space::World;
    ps->main.maxParticles = 60;
    ps->emission.rateOverTime = 60;
    ps->shape.angle = 40;
    ps->shape.radius = 0.2f;
    ps->renderer.shape = SpriteShape::Spark;
    ps->renderer.renderMode = ParticleSystem::RenderMode::Stretched;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = K::Keys({Color{1.5f, 1.5f, 1.5f}, Color::White()}, {1.0f, 0.0f});

    auto* setup = o.AddComponent<ShotSetupS>();
    setup->primary = {glow};
    setup->secondary = {ring};
    setup->secondaryParticles = {ps};
}

void BuildSweepingLaser(Object& o) {
    o.SetTag("Weapon");
    o.AddComponent<BossWpnLaserAngleS>();

    // Child 0: the beam, pointing down from the boss (the root turns it).
    const Vec3 mid{0, -kSweepLength * 0.5f, 0};
    Object* beam = K::Child(o, "Beam");
    beam->SetLayer(kEnemyShot);
    auto* w = beam->AddComponent<WeaponBaseS>();
    w->SelfDestroyOnHit = false;
    auto* box = beam->AddComponent<eng::BoxCollider>(Vec2{1.4f, kSweepLength});
    box->SetOffset({0, mid.y});
    auto* outer = K::SpriteChild(*beam, "Outer", SpriteShape::LineProfile, {1, 1, 1, 0.55f},
                                 {kSweepLength, 3.4f}, true, kOrderShots, mid, 90);
    auto* inner = K::SpriteChild(*beam, "Inner", SpriteShape::LineProfile, {1, 1, 1, 0.85f},
                                 {kSweepLength, 1.4f}, true, kOrderShots, mid, 90);
    K::SpriteChild(*beam, "Core", SpriteShape::LineProfile, {1, 1, 1, 1.0f}, {kSweepLength, 0.5f},
                   true, kOrderShots, mid, 90);
    auto* setup = beam->AddComponent<ShotSetupS>();
    setup->primary = {outer};
    setup->secondary = {inner};

    // Sparks rushing down the beam, recoloured with the beam's two colours.
    Object* vfx = K::Child(o, "Vfx1", mid, 180);
    K::AddSparkStream(*vfx, {.lifetime = {0.2f, 0.45f},
                             .speed = {25.0f, 55.0f},
                             .size = {0.6f, 1.2f},
                             .maxParticles = 400,
                             .rate = 600,
                             .width = 1.6f,
                             .length = kSweepLength,
                             .from = Color{1.0f, 0.4f, 0.3f},
                             .to = Color{1.0f, 0.9f, 0.3f}});

    auto* emitter = K::SpriteChild(o, "Emitter", SpriteShape::Glow, {1, 0.6f, 0.5f, 1},
                                   {5.5f, 5.5f}, true, kOrderShots);
    emitter->whiteCore = true;
}

}  // namespace

void BuildBoss(Content& c) {
    for (int i = 0; i < Models::BOSS_COUNT; ++i)
        c.BossModels.push_back({"BossModel" + std::to_string(i), {}, {}, {1, 1, 1}, [i](Object& o) {
                                    BuildBossModel(o, i);
                                }});
    c.BossLaserAngle = {"BossWpnLaserAngle", {}, {}, {1, 1, 1}, BuildSweepingLaser};
    c.BossBlastBomb = {"BossWpnBlastBomb", {}, {}, {1, 1, 1}, BuildBomb};

    // The common explosions, grown to the boss's size; built once, kept for the run.
    static std::vector<eng::Template> explosions;
    explosions.clear();
    for (const eng::Template& t : c.VfxExplosions) {
        eng::Template big = t;
        big.name = "Boss" + t.name;
        big.scale = {kBossExplosionScale, kBossExplosionScale, kBossExplosionScale};
        explosions.push_back(std::move(big));
    }

    c.Boss = {"Boss", {}, eng::Quat::AboutZ(180), {1, 1, 1}, [&c](Object& o) {
                  auto* boss = o.AddComponent<BossS>();
                  boss->WeaponLaserAngle = &c.BossLaserAngle;
                  boss->WeaponBlastBall = &c.WeaponBlastBall;
                  boss->WeaponBlastBomb = &c.BossBlastBomb;
                  boss->WeaponLaserPulse = &c.WeaponLaserPulse;
                  for (const eng::Template& t : c.BossModels) boss->Models.push_back(&t);
                  for (const eng::Template& t : c.VfxBlastBall)
                      boss->PrefabsVfxBlastBall.push_back(&t);
                  for (const eng::Template& t : explosions) boss->VfxExplosions.push_back(&t);
              }};
}

}  // namespace content
