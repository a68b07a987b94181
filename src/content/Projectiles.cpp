// The six projectile templates: single, double and triple energy balls, the laser beam,
// the laser pulse and the homing rocket. Every one carries the tag "Weapon" (a level
// clear removes them all), WeaponBaseS with its tuning values, its kind component, a
// trigger collider, and ShotSetupS last (layer by side, sweep, colours, ball effect).
//
// Each weapon's row (content/WeaponKinds.h) stands at the end: its builder, its tuning
// (AnimationTime, FireRate, the rocket's Damage, which the firers read too), its sound
// and its loot.

#include "content/Content.h"
#include "content/Layers.h"
#include "content/ShotSetupS.h"
#include "content/TemplateKit.h"
#include "content/WeaponKinds.h"
#include "content/models/Models.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "projectiles/WeaponBaseS.h"
#include "projectiles/WeaponBlastBallS.h"
#include "projectiles/WeaponDoubleBallS.h"
#include "projectiles/WeaponLaserBeamS.h"
#include "projectiles/WeaponLaserPulseS.h"
#include "projectiles/WeaponRocketAutoS.h"
#include "projectiles/WeaponTripleBallS.h"

namespace content {
namespace {

using eng::Color;
using eng::Object;
using eng::ParticleSystem;
using eng::SpriteShape;
using eng::Vec2;
using eng::Vec3;
using K = TemplateKit;
using W = WeaponBaseS::WeaponTypes;

// Where the player's shots leave the ship: just ahead of its nose (the ship is 5 long).
constexpr Vec3 kMuzzle{0, 2.6f, 0};
// The glow of an energy ball, world units across, and its trigger box.
constexpr float kBallSize = 2.3f;
constexpr Vec2 kBallBox{1.0f, 1.0f};
// The beam reaches from the nose past the top of the field wherever the ship is.
constexpr float kBeamLength = 90.0f;
// The catalogue's rocket (1.6 long) at a size that reads at a glance.
constexpr float kRocketScale = 1.8f;

WeaponBaseS* Base(Object& o, WeaponBaseS::WeaponTypes type) {
    const WeaponTuning& tuning = TuningOf(type);
    auto* w = o.AddComponent<WeaponBaseS>();
    w->AnimationTime = tuning.animationTime;
    w->FireRate = tuning.fireRate;
    w->Damage = tuning.templateDamage;
    w->PositionShift = kMuzzle;
    return w;
}

void Shot(Object& o) {
    o.SetTag("Weapon");
    o.SetLayer(kPlayerShot);  // ShotSetupS moves an enemy's shot to its own layer
}

// The visible part of every energy ball: a hot glow with a white core, tinted by the ball.
void Bloom(Object& o) {
    eng::SpriteRenderer* s = K::SpriteChild(o, "SpriteBloom", SpriteShape::Glow, Color::White(),
                                            {kBallSize, kBallSize}, true, kOrderShots);
    s->whiteCore = true;
}

// The finishing component of a ball: its box reaches back over one frame of flight and
// the firer's ball effect is put on.
void FinishBall(Object& o) {
    o.AddComponent<eng::BoxCollider>(kBallBox);
    auto* setup = o.AddComponent<ShotSetupS>();
    setup->sweep = true;
    setup->dress = true;
}

// A side ball of a double or triple shot: an ordinary blast ball of its own.
void SideBall(Object& root, const char* name) {
    Object* ball = K::Child(root, name);
    ball->SetLayer(kPlayerShot);  // the tag is the root's: a clear removes the whole shot
    Base(*ball, W::WeaponBlastBall);
    ball->AddComponent<WeaponBlastBallS>();
    Bloom(*ball);
    FinishBall(*ball);
}

void BuildBlastBall(Object& o, W type) {
    Shot(o);
    Base(o, type);
    o.AddComponent<WeaponBlastBallS>();
    Bloom(o);
    FinishBall(o);
}

void BuildDoubleBall(Object& o, W type) {
    Shot(o);
    // The root's components come before the side balls', so that it arms them before
    // they read their values on their own first frame.
    Base(o, type);
    o.AddComponent<WeaponDoubleBallS>();
    SideBall(o, "BallLeft");
    SideBall(o, "BallRight");
}

void BuildTripleBall(Object& o, W type) {
    Shot(o);
    // The root flies as the centre ball and carries its two side balls (children 0 and
    // 1), which drift apart from it.
    Base(o, type);
    o.AddComponent<WeaponBlastBallS>();
    o.AddComponent<WeaponTripleBallS>();
    SideBall(o, "BallLeft");
    SideBall(o, "BallRight");
    Bloom(o);
    FinishBall(o);
}

void BuildLaserBeam(Object& o, W type) {
    Shot(o);
    WeaponBaseS* w = Base(o, type);
    w->PositionShift = {0, 2.4f, 0};
    w->SelfDestroyOnHit = false;  // a beam goes through everything in its column
    o.AddComponent<WeaponLaserBeamS>();
    auto* box = o.AddComponent<eng::BoxCollider>(Vec2{1.6f, kBeamLength});
    box->SetOffset({0, kBeamLength * 0.5f});

    // Sprites along +y from the muzzle: an outer glow in the first colour, a white core.
    const Vec3 mid{0, kBeamLength * 0.5f, 0};
    auto* outer = K::SpriteChild(o, "Outer", SpriteShape::LineProfile, {1, 1, 1, 0.6f},
                                 {kBeamLength, 2.6f}, true, kOrderShots, mid, 90);
    auto* inner = K::SpriteChild(o, "Inner", SpriteShape::LineProfile, {1, 1, 1, 0.85f},
                                 {kBeamLength, 1.2f}, true, kOrderShots, mid, 90);
    K::SpriteChild(o, "Core", SpriteShape::LineProfile, {1, 1, 1, 0.95f}, {kBeamLength, 0.45f},
                   true, kOrderShots, mid, 90);
    auto* muzzle = K::SpriteChild(o, "Muzzle", SpriteShape::Glow, {1, 1, 1, 0.9f}, {4.2f, 4.2f},
                                  true, kOrderShots);
    muzzle->whiteCore = true;

    // Sparks streaming up the beam, from its first colour to its second.
    Object* vfx = K::Child(o, "Vfx1", mid);
    K::AddSparkStream(*vfx, {.lifetime = {0.15f, 0.35f},
                             .speed = {20.0f, 45.0f},
                             .size = {0.5f, 1.1f},
                             .maxParticles = 260,
                             .rate = 500,
                             .width = 1.2f,
                             .length = kBeamLength,
                             .from = Color{0.5f, 0.9f, 1.0f},
                             .to = Color{1.0f, 0.3f, 0.8f}});

    auto* setup = o.AddComponent<ShotSetupS>();
    setup->primary = {outer, muzzle};
    setup->secondary = {inner};
}

void BuildLaserPulse(Object& o, W type) {
    Shot(o);
    WeaponBaseS* w = Base(o, type);
    w->PositionShift = {0, 3.0f, 0};
    o.AddComponent<WeaponLaserPulseS>();
    o.AddComponent<eng::BoxCollider>(Vec2{0.8f, 3.2f});

    // A bolt: an outer streak in the pulse's colour around a white-hot core.
    auto* bolt = K::SpriteChild(o, "Bolt", SpriteShape::Spark, {1, 1, 1, 1.0f}, {5.0f, 2.2f}, true,
                                kOrderShots, {}, 90);
    K::SpriteChild(o, "Core", SpriteShape::Spark, {1, 1, 1, 0.95f}, {3.2f, 0.45f}, true,
                   kOrderShots, {}, 90);

    // A short trail: the pulse's colour for most of a particle's life, then deep violet.
    Object* vfx = K::Child(o, "Vfx3", {0, -0.8f, 0});
    auto* ps = vfx->AddComponent<ParticleSystem>();
    ps->sortingOrder = kOrderShots;
    ps->main.duration = 1;
    ps->main.startLifetime = {0.1f, 0.2f};
    ps->main.startSpeed = {0.0f, 2.0f};
    ps->main.startSize = {0.6f, 1.0f};
    ps->main.simulationSpace = ParticleSystem::Space::World;
    ps->main.maxParticles = 60;
    ps->emission.rateOverTime = 160;
    ps->shape.shape = ParticleSystem::Shape::Sphere;
    ps->shape.radius = 0.2f;
    ps->renderer.shape = SpriteShape::Glow;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = eng::Curve::Linear(1.0f, 0.3f);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = eng::Gradient(
        {{Color::White(), 0.0f}, {Color::White(), 0.45f}, {Color{0.35f, 0.1f, 0.6f}, 1.0f}},
        {{0.9f, 0.0f}, {0.6f, 0.5f}, {0.0f, 1.0f}});

    auto* setup = o.AddComponent<ShotSetupS>();
    setup->sweep = true;
    setup->primary = {bolt};
}

void BuildRocket(Object& o, W type) {
    Shot(o);
    WeaponBaseS* w = Base(o, type);
    w->PositionShift = {0, 2.2f, 0};
    o.AddComponent<WeaponRocketAutoS>();
    o.AddComponent<eng::BoxCollider>(Vec2{1.0f, 2.8f});

    // The rocket's parts under "Rocket": the grey "Body" keeps its colour, the others
    // take the rocket's first colour.
    Object* rocket = K::Child(o, "Rocket");
    rocket->SetLocalScale({kRocketScale, kRocketScale, kRocketScale});
    K::AddParts(*rocket, Models::RocketModel(), true);
    K::AddParts(*rocket, Models::RocketModel(), false);

    const Vec3 tail = Models::RocketModel().enginePorts.empty()
                          ? Vec3{0, -0.82f, 0}
                          : Models::RocketModel().enginePorts[0];
    const Vec3 port = tail * kRocketScale;
    ParticleSystem* flame =
        K::AddEngineFlame(o, "EngineFlame", port, 0.9f, Color{1.0f, 0.6f, 0.2f});
    flame->sortingOrder = kOrderShots;

    // A thin smoke trail behind the flame.
    Object* smoke = K::Child(o, "Smoke", port, 180);
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->sortingOrder = kOrderWorld;
    ps->main.duration = 1;
    ps->main.startLifetime = {0.4f, 0.7f};
    ps->main.startSpeed = {1.0f, 2.5f};
    ps->main.startSize = {0.5f, 0.8f};
    ps->main.startColor = Color{0.55f, 0.55f, 0.62f};
    ps->main.simulationSpace = ParticleSystem::Space::World;
    ps->main.maxParticles = 60;
    ps->emission.rateOverTime = 50;
    ps->shape.angle = 8;
    ps->shape.radius = 0.1f;
    ps->renderer.shape = SpriteShape::Glow;
    ps->renderer.additive = false;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = eng::Curve::Linear(0.6f, 2.0f);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = K::Keys({Color::White()}, {0.45f, 0.0f});

    o.AddComponent<ShotSetupS>();
}

using E = SoundSynth::Effect;

// The tuning's order: AnimationTime, FireRate, the player's speed and damage, the ball
// effect, an enemy ship's speed in Relax, the template's damage.
constexpr WeaponKind kKinds[] = {
    {.type = W::WeaponBlastBall,
     .name = "WeaponBlastBall",
     .shotName = "WeaponBlastBall",
     .build = BuildBlastBall,
     .tuning = {0.0f, 0.2f, 222, 3.0f, true, 24, 0.0f},
     .sound = E::SingleShot,
     .soundName = "SfxWeaponBlastBall",
     .lootName = "WeaponDefault",
     .lootLook = "BlastBall",
     .lootGlow = {1.0f, 0.85f, 0.3f},
     .lootSlice = 0,
     .colours = 2,
     .bright = true},
    {.type = W::WeaponDouble,
     .name = "WeaponDouble",
     .shotName = "WeaponDoubleBall",
     .build = BuildDoubleBall,
     .tuning = {0.1f, 0.14f, 144, 1.5f, true, 25, 0.0f},
     .sound = E::DoubleShot,
     .soundName = "SfxWeaponDoubleBall",
     .lootName = "WeaponDouble",
     .lootLook = "DoubleBall",
     .lootGlow = {0.35f, 1.0f, 0.5f},
     .lootSlice = 1,
     .colours = 2,
     .bright = true},
    {.type = W::WeaponTriple,
     .name = "WeaponTriple",
     .shotName = "WeaponTripleBall",
     .build = BuildTripleBall,
     .tuning = {0.3f, 0.05f, 144, 1.0f, true, 22, 0.0f},
     .sound = E::TripleShot,
     .soundName = "SfxWeaponTripleBall",
     .lootName = "WeaponTriple",
     .lootLook = "TripleBall",
     .lootGlow = {0.3f, 0.75f, 1.0f},
     .lootSlice = 6,
     .colours = 2,
     .bright = true},
    {.type = W::WeaponLaserBeam,
     .name = "WeaponLaserBeam",
     .shotName = "WeaponLaserBeam",
     .build = BuildLaserBeam,
     .tuning = {0.4f, 0.2f, 0, 6.0f, false, 0, 0.0f},
     .sound = E::LaserBeam,
     .soundName = "SfxWeaponLaserBeam",
     .lootName = "WeaponLaserBeam",
     .lootLook = "LaserBeam",
     .lootGlow = {1.0f, 0.3f, 0.35f},
     .lootSlice = 2,
     .colours = 2,
     .bright = false},
    {.type = W::WeaponLaserPulse,
     .name = "WeaponLaserPulse",
     .shotName = "WeaponLaserPulse",
     .build = BuildLaserPulse,
     .tuning = {0.0f, 0.14f, 222, 2.0f, false, 0, 0.0f},
     .sound = E::LaserPulse,
     .soundName = "SfxWeaponLaserPulse",
     .lootName = "WeaponLaserPulse",
     .lootLook = "LaserPulse",
     .lootGlow = {0.85f, 0.4f, 1.0f},
     .lootSlice = 3,
     .colours = 1,
     .bright = true},
    // The contact rules know the homing rocket by its template name's beginning.
    {.type = W::WeaponRocketAuto,
     .name = "WeaponRocketAuto",
     .shotName = "WeaponRocketAuto",
     .build = BuildRocket,
     .tuning = {0.3f, 0.2f, 55, 3.0f, false, 0, 4.0f},
     .sound = E::RocketLaunch,
     .soundName = "SfxWeaponRocket",
     .lootName = "WeaponRocketAuto",
     .lootLook = "Rocket",
     .lootGlow = {1.0f, 0.6f, 0.2f},
     .lootSlice = 4,
     .colours = 0,
     .bright = false},
    // The salvo fires homing rockets once (PlayerS::RocketSalvo) and reads as the rocket:
    // no shot or sound of its own.
    {.type = W::WeaponRocketSalvo,
     .name = "WeaponRocketSalvo",
     .shotName = nullptr,
     .build = nullptr,
     .tuning = {},  // TuningOf gives the rocket's
     .sound = E::RocketLaunch,
     .soundName = nullptr,
     .lootName = "WeaponRocketSalvo",
     .lootLook = "RocketSalvo",
     .lootGlow = {1.0f, 0.35f, 0.75f},
     .lootSlice = 5,
     .colours = 0,
     .bright = false},
};

// Row i has type i: the named fields and every table indexed by kind rely on it.
constexpr bool InKindOrder() {
    for (int i = 0; i < int(std::size(kKinds)); ++i)
        if (kinds::Index(kKinds[i].type) != i) return false;
    return std::size(kKinds) == size_t(kinds::kWeaponTypeCount);
}
static_assert(InKindOrder(), "one row per weapon kind, in the order of their numbers");

}  // namespace

void BuildProjectiles(Content& c) {
    for (const WeaponKind& kind : kKinds)
        if (kind.build)
            c.Weapons[size_t(kinds::Index(kind.type))] = {
                kind.shotName, {}, {}, {1, 1, 1}, [&kind](Object& o) { kind.build(o, kind.type); }};
}

}  // namespace content

std::span<const WeaponKind> WeaponKinds() {
    return content::kKinds;
}

const WeaponKind* WeaponKindOf(kinds::WeaponTypes type) {
    const int i = kinds::Index(type);
    return i >= 0 && i < int(std::size(content::kKinds)) ? &content::kKinds[i] : nullptr;
}

const WeaponKind* WeaponKindOf(kinds::LootTypes loot) {
    return WeaponKindOf(kinds::WeaponTypes(int(loot)));
}
