// The visual effects shared by the ship, the enemies, the rocks and the boss: two
// explosions, the ball effects handed to energy balls, the shield bubble, and the
// one-shot sound object.
//
// Explosions are one-shot particle systems: a white flash, a shock ring, a fireball,
// sparks, tumbling debris and smoke. The smoke on the root lives longest and destroys
// the whole explosion when its last puff is gone.

#include "audio/SoundFxS.h"
#include "content/Content.h"
#include "content/TemplateKit.h"
#include "engine/audio/AudioSource.h"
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

// The colours of one kind of explosion, from the white-hot centre to the cool edge.
struct Palette {
    Color flash;
    Color hot;
    Color mid;
    Color cool;
    Color spark;
    Color smoke;
    Color debris;
};

constexpr Palette kFire{{1.0f, 0.95f, 0.8f},   {1.0f, 0.85f, 0.35f}, {1.0f, 0.45f, 0.1f},
                        {0.55f, 0.08f, 0.04f}, {1.0f, 0.8f, 0.4f},   {0.16f, 0.14f, 0.15f},
                        {0.35f, 0.28f, 0.24f}};
constexpr Palette kPlasma{{0.85f, 0.95f, 1.0f},  {0.55f, 0.9f, 1.0f}, {0.35f, 0.45f, 1.0f},
                          {0.35f, 0.08f, 0.55f}, {0.7f, 0.95f, 1.0f}, {0.12f, 0.12f, 0.2f},
                          {0.3f, 0.32f, 0.4f}};

void BuildExplosion(Object& root, const Palette& p) {
    // Smoke: the longest-lived part, on the root, which it destroys at its end.
    ParticleSystem* smoke =
        K::AddBurst(root, 16, {1.0f, 1.8f}, {2.0f, 7.0f}, {2.5f, 4.5f}, SpriteShape::Glow, false);
    smoke->main.startColor = p.smoke;
    smoke->main.drag = 1.6f;
    smoke->main.stopAction = ParticleSystem::StopAction::Destroy;
    smoke->shape.radius = 1.2f;
    smoke->sizeOverLifetime.enabled = true;
    smoke->sizeOverLifetime.size = eng::Curve::Linear(0.6f, 2.0f);
    smoke->colorOverLifetime.enabled = true;
    smoke->colorOverLifetime.color =
        K::Keys({Color{1.4f, 1.2f, 1.0f}, Color::White()}, {0.0f, 0.75f, 0.5f, 0.0f});

    Object* flash = K::Child(root, "Flash");
    ParticleSystem* f = K::AddBurst(*flash, 1, {0.16f}, {0.0f}, {8.0f}, SpriteShape::Glow, true);
    f->main.startColor = p.flash;
    f->shape.enabled = false;
    f->sizeOverLifetime.enabled = true;
    f->sizeOverLifetime.size = eng::Curve::Linear(0.7f, 1.5f);
    f->colorOverLifetime.enabled = true;
    f->colorOverLifetime.color = K::Keys({Color::White()}, {1.0f, 0.0f});

    Object* ring = K::Child(root, "Shockwave");
    ParticleSystem* r = K::AddBurst(*ring, 1, {0.4f}, {0.0f}, {2.0f}, SpriteShape::Ring, true);
    r->main.startColor = p.hot;
    r->shape.enabled = false;
    r->sizeOverLifetime.enabled = true;
    r->sizeOverLifetime.size = eng::Curve({{0.0f, 1.0f}, {0.4f, 3.6f}, {1.0f, 5.0f}});
    r->colorOverLifetime.enabled = true;
    r->colorOverLifetime.color = K::Keys({Color::White(), p.mid}, {0.9f, 0.4f, 0.0f});

    Object* fire = K::Child(root, "Fire");
    ParticleSystem* fb =
        K::AddBurst(*fire, 40, {0.35f, 0.8f}, {4.0f, 17.0f}, {1.6f, 3.4f}, SpriteShape::Glow, true);
    fb->main.startColor = Color::White();
    fb->main.drag = 4.0f;
    fb->shape.radius = 0.8f;
    fb->sizeOverLifetime.enabled = true;
    fb->sizeOverLifetime.size = eng::Curve({{0.0f, 0.8f}, {0.3f, 1.25f}, {1.0f, 0.5f}});
    fb->colorOverLifetime.enabled = true;
    fb->colorOverLifetime.color =
        eng::Gradient({{p.flash, 0.0f}, {p.hot, 0.2f}, {p.mid, 0.5f}, {p.cool, 1.0f}},
                      {{1.0f, 0.0f}, {0.9f, 0.5f}, {0.0f, 1.0f}});

    Object* sparks = K::Child(root, "Sparks");
    ParticleSystem* sp = K::AddBurst(*sparks, 34, {0.3f, 0.75f}, {18.0f, 44.0f}, {0.3f, 0.55f},
                                     SpriteShape::Spark, true);
    sp->main.startColor = p.spark;
    sp->main.drag = 2.6f;
    sp->shape.radius = 0.4f;
    sp->renderer.renderMode = ParticleSystem::RenderMode::Stretched;
    sp->renderer.lengthScale = 0.07f;
    sp->colorOverLifetime.enabled = true;
    sp->colorOverLifetime.color = K::Keys({Color{1.5f, 1.5f, 1.5f}, p.mid}, {1.0f, 0.8f, 0.0f});

    Object* debris = K::Child(root, "Debris");
    ParticleSystem* d = K::AddBurst(*debris, 14, {0.7f, 1.3f}, {7.0f, 19.0f}, {0.35f, 0.75f},
                                    SpriteShape::RoundedRect, false);
    d->main.startColor = p.debris;
    d->main.drag = 1.0f;
    d->shape.radius = 0.6f;
    d->colorOverLifetime.enabled = true;
    // Chunks glow for a moment, then cool to the debris colour and fade.
    d->colorOverLifetime.color = eng::Gradient(
        {{Color{2.4f, 1.6f, 0.9f}, 0.0f}, {Color::White(), 0.3f}, {Color::White(), 1.0f}},
        {{1.0f, 0.0f}, {1.0f, 0.7f}, {0.0f, 1.0f}});
}

// Ball effects: extra light around an energy ball, in its second colour. Sprites only
// (no particles), and as few objects as the shapes allow (centred sprites sit on the
// root itself), so that thousands of balls on the field stay cheap.
void BallHalo(Object& root) {
    K::AddSprite(root, SpriteShape::Glow, {1, 1, 1, 0.6f}, {4.4f, 4.4f}, true, kOrderShots - 1);
}

void BallComet(Object& root) {
    K::AddSprite(root, SpriteShape::Glow, {1, 1, 1, 0.4f}, {2.6f, 2.6f}, true, kOrderShots - 1);
    // A tail streaming back along the flight (the ball flies along its own +y).
    K::SpriteChild(root, "Tail", SpriteShape::Spark, {1, 1, 1, 0.85f}, {5.6f, 1.4f}, true,
                   kOrderShots - 1, {0, -2.1f, 0}, 90);
}

void BallFlare(Object& root) {
    // A four-pointed lens flare.
    K::AddSprite(root, SpriteShape::Glow, {1, 1, 1, 0.35f}, {2.4f, 2.4f}, true, kOrderShots - 1);
    K::AddSprite(root, SpriteShape::Spark, {1, 1, 1, 0.75f}, {3.8f, 0.45f}, true, kOrderShots - 1);
    K::SpriteChild(root, "FlareV", SpriteShape::Spark, {1, 1, 1, 0.75f}, {3.8f, 0.45f}, true,
                   kOrderShots - 1, {}, 90);
}

void BallRing(Object& root) {
    K::AddSprite(root, SpriteShape::Glow, {1, 1, 1, 0.35f}, {3.0f, 3.0f}, true, kOrderShots - 1);
    K::AddSprite(root, SpriteShape::Ring, {1, 1, 1, 0.8f}, {2.3f, 2.3f}, true, kOrderShots - 1);
}

// The shield: a glowing bubble around the ship, with a bright rim and a shimmer.
void BuildShield(Object& root) {
    const Color cyan{0.35f, 0.85f, 1.0f};
    K::SpriteChild(root, "Glow", SpriteShape::Glow, cyan.WithAlpha(0.45f), {12.5f, 12.5f}, true,
                   kOrderShield);
    K::SpriteChild(root, "Bubble", SpriteShape::Disc, cyan.WithAlpha(0.16f), {8.6f, 8.6f}, false,
                   kOrderShield);
    K::SpriteChild(root, "Rim", SpriteShape::Ring, Color{0.6f, 0.95f, 1.0f, 0.95f}, {8.8f, 8.8f},
                   true, kOrderShield);
    K::SpriteChild(root, "InnerRim", SpriteShape::Ring, cyan.WithAlpha(0.4f), {7.4f, 7.4f}, true,
                   kOrderShield);
    Object* shimmer = K::Child(root, "Shimmer");
    auto* ps = shimmer->AddComponent<ParticleSystem>();
    ps->sortingOrder = kOrderShield;
    ps->main.duration = 1;
    ps->main.prewarm = true;
    ps->main.startLifetime = {0.35f, 0.8f};
    ps->main.startSpeed = {0.5f, 1.6f};
    ps->main.startSize = {0.35f, 0.8f};
    ps->main.startColor = Color{0.7f, 0.95f, 1.0f};
    ps->main.maxParticles = 80;
    ps->emission.rateOverTime = 45;
    ps->shape.shape = ParticleSystem::Shape::Circle;
    ps->shape.radius = 4.3f;
    ps->renderer.shape = SpriteShape::Glow;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = K::Keys({Color::White()}, {0.0f, 0.9f, 0.0f});
}

}  // namespace

void BuildEffects(Content& c) {
    c.VfxExplosions = {
        {"ExplosionFire", {}, {}, {1, 1, 1}, [](Object& o) { BuildExplosion(o, kFire); }},
        {"ExplosionPlasma", {}, {}, {1, 1, 1}, [](Object& o) { BuildExplosion(o, kPlasma); }},
    };
    // Four effects: 100 divides evenly, so every draw 0..99 finds one.
    c.VfxBlastBall = {
        {"VfxBallHalo", {}, {}, {1, 1, 1}, BallHalo},
        {"VfxBallComet", {}, {}, {1, 1, 1}, BallComet},
        {"VfxBallFlare", {}, {}, {1, 1, 1}, BallFlare},
        {"VfxBallRing", {}, {}, {1, 1, 1}, BallRing},
    };
    c.Shield = {"Shield", {}, {}, {1, 1, 1}, BuildShield};
    c.SoundFx = {"SoundFx", {}, {}, {1, 1, 1}, [](Object& o) {
                     o.AddComponent<eng::AudioSource>();
                     o.AddComponent<SoundFxS>();
                 }};
}

}  // namespace content
