// The game's one scene: which physics layers meet, the main camera, the two background
// layers (a slowly falling star field and soft nebula clouds), the music, the boss
// health bar, the game controller with every scene-set value, and the interface.

#include "content/GameScene.h"

#include "audio/MusicS.h"
#include "content/Content.h"
#include "content/Layers.h"
#include "content/SongLoaderS.h"
#include "content/TemplateKit.h"
#include "content/WeaponKinds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "util/StarCloudS.h"

namespace content {
namespace {

using eng::Color;
using eng::Object;
using eng::ParticleSystem;
using eng::SpriteShape;
using eng::Vec3;
using K = TemplateKit;

// Half the visible height: the play field is y in ±42 (and x in ±23.6 at 9 : 16).
constexpr float kOrthographicSize = 42.0f;
// The boss health bar: 24 wide at full health, centred under the score and the menu
// button at the top of the field. BossS sets the bar's x scale (4 at full health) and
// the bar shrinks towards its left end, where its pivot is.
constexpr float kBarY = 25.0f;
constexpr float kBarUnit = 6.0f;  // the fill's width at x scale 1
constexpr float kBarFullScale = 4.0f;

// The background tint (StarCloudS) passes its alpha of 175 on as it is, and colours are
// clamped only when drawn; the layers start with that alpha too and take their real
// opacity from the colour-over-lifetime alpha keys, so a new tint changes the colour of
// the sky, not how bright it is.
constexpr float kTintAlpha = 175.0f;
constexpr float Opacity(float alpha) {
    return alpha / kTintAlpha;
}

void ConfigureLayers(eng::Scene& scene) {
    eng::PhysicsWorld* world = eng::PhysicsWorld::Of(scene);
    if (!world) return;  // a scene without physics (some tests) has nothing to configure
    const int layers[] = {kPlayer, kPlayerShot, kEnemy, kEnemyShot, kWall, kLoot};
    for (int a : layers)
        for (int b : layers) world->SetLayersCollide(a, b, false);
    // Only pairs that a contact rule acts on: the ship dies on enemies, rocks, the boss,
    // walls and enemy shots and takes loot; the player's shots hit enemies, rocks and the
    // boss and end on walls; enemy shots end on walls.
    world->SetLayersCollide(kPlayer, kEnemy, true);
    world->SetLayersCollide(kPlayer, kEnemyShot, true);
    world->SetLayersCollide(kPlayer, kWall, true);
    world->SetLayersCollide(kPlayer, kLoot, true);
    world->SetLayersCollide(kPlayerShot, kEnemy, true);
    world->SetLayersCollide(kPlayerShot, kWall, true);
    world->SetLayersCollide(kEnemyShot, kWall, true);
}

void BuildCamera(eng::Scene& scene) {
    Object* o = scene.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->SetPosition({0, 0, 10});
    auto* camera = o->AddComponent<eng::Camera>();
    camera->orthographicSize = kOrthographicSize;
    camera->backgroundColor = Color{0.01f, 0.012f, 0.04f};
}

// A layer of particles drifting down the whole field, already full at the start.
ParticleSystem* BackgroundLayer(Object& o, int order) {
    o.SetRotation(eng::Quat::AboutZ(180));  // the box emits along +y: down the screen
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->sortingOrder = order;
    ps->main.looping = true;
    ps->main.prewarm = true;
    ps->main.startColor = Color{1, 1, 1, kTintAlpha};
    ps->shape.shape = ParticleSystem::Shape::Box;
    ps->renderer.shape = SpriteShape::Glow;
    ps->renderer.additive = true;
    ps->colorOverLifetime.enabled = true;
    o.AddComponent<StarCloudS>();
    return ps;
}

Object* BuildStars(eng::Scene& scene) {
    Object* o = scene.CreateObject("Stars");
    ParticleSystem* ps = BackgroundLayer(*o, kOrderStars);
    // Stars at every depth: the far ones small and slow, the near ones larger and
    // faster; each fades in and out over its life, so the field twinkles as it falls.
    ps->main.duration = 14;
    ps->main.startLifetime = {5.0f, 14.0f};
    ps->main.startSpeed = {0.6f, 5.5f};
    ps->main.startSize = {0.12f, 0.55f};
    ps->main.maxParticles = 900;
    ps->emission.rateOverTime = 48;
    ps->shape.boxSize = {52, 92, 0};
    ps->colorOverLifetime.color =
        eng::Gradient({{Color{0.75f, 0.85f, 1.0f}, 0.0f},
                       {Color::White(), 0.5f},
                       {Color{1.0f, 0.9f, 0.75f}, 1.0f}},
                      {{0.0f, 0.0f}, {Opacity(1.0f), 0.2f}, {Opacity(1.0f), 0.8f}, {0.0f, 1.0f}});
    return o;
}

Object* BuildClouds(eng::Scene& scene) {
    Object* o = scene.CreateObject("Clouds");
    ParticleSystem* ps = BackgroundLayer(*o, kOrderNebula);
    // Large soft clouds crossing the field in a minute or more; their colour wanders
    // from violet through teal to rose as they age.
    ps->main.duration = 70;
    ps->main.startLifetime = {40.0f, 70.0f};
    ps->main.startSpeed = {0.4f, 1.3f};
    ps->main.startSize = {22.0f, 42.0f};
    ps->main.startRotation = {0.0f, 360.0f};
    ps->main.maxParticles = 120;
    ps->emission.rateOverTime = 0.75f;
    ps->shape.boxSize = {64, 110, 0};
    ps->colorOverLifetime.color = eng::Gradient(
        {{Color{0.45f, 0.22f, 0.85f}, 0.0f},
         {Color{0.12f, 0.5f, 0.75f}, 0.5f},
         {Color{0.75f, 0.22f, 0.55f}, 1.0f}},
        {{0.0f, 0.0f}, {Opacity(0.16f), 0.25f}, {Opacity(0.16f), 0.75f}, {0.0f, 1.0f}});
    return o;
}

Object* BuildMusic(eng::Scene& scene) {
    Object* o = scene.CreateObject("Music");
    o->AddComponent<eng::AudioSource>();
    o->AddComponent<SongLoaderS>();  // before MusicS: it fills a song before MusicS asks
    auto* music = o->AddComponent<MusicS>();
    music->GamePaused = &GameS::IsGamePaused;
    for (const auto& song : SongLoaderS::GameClips()) music->Songs.push_back(song.get());
    return o;
}

void BuildHealthBar(eng::Scene& scene, Object*& bar, Object*& back) {
    back = scene.CreateObject("BossHealthBack");
    back->SetPosition({0, kBarY, 0});
    const float w = kBarUnit * kBarFullScale;
    K::SpriteChild(*back, "Border", SpriteShape::RoundedRect, Color{0.65f, 0.7f, 1.0f, 0.7f},
                   {w + 1.0f, 2.4f}, false, kOrderHud);
    K::SpriteChild(*back, "Frame", SpriteShape::RoundedRect, Color{0.04f, 0.04f, 0.1f, 0.92f},
                   {w + 0.5f, 1.9f}, false, kOrderHud);
    back->SetActive(false);

    bar = scene.CreateObject("BossHealth");
    bar->SetPosition({-w * 0.5f, kBarY, 0});
    bar->SetLocalScale({kBarFullScale, 1, 0.22f});
    const Vec3 mid{kBarUnit * 0.5f, 0, 0};
    K::SpriteChild(*bar, "Glow", SpriteShape::Glow, Color{1.0f, 0.25f, 0.2f, 0.35f},
                   {kBarUnit, 2.6f}, true, kOrderHud + 1, mid);
    K::SpriteChild(*bar, "Fill", SpriteShape::RoundedRect, Color{0.95f, 0.18f, 0.22f, 1.0f},
                   {kBarUnit, 1.3f}, false, kOrderHud + 1, mid);
    K::SpriteChild(*bar, "Shine", SpriteShape::RoundedRect, Color{1.0f, 0.75f, 0.6f, 0.55f},
                   {kBarUnit - 0.2f, 0.35f}, true, kOrderHud + 1, {mid.x, 0.3f, 0});
    bar->SetActive(false);
}

}  // namespace

void BuildGameScene(eng::Scene& scene) {
    const Content& c = Get();
    ConfigureLayers(scene);
    BuildCamera(scene);
    Object* clouds = BuildClouds(scene);
    Object* stars = BuildStars(scene);
    Object* music = BuildMusic(scene);
    Object* bar = nullptr;
    Object* back = nullptr;
    BuildHealthBar(scene, bar, back);

    Object* o = scene.CreateObject("GameController");
    auto* game = o->AddComponent<GameS>();
    game->SfxExplosion1 = &c.SfxExplosion1;
    game->SfxExplosion2 = &c.SfxExplosion2;
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.soundName) game->WeaponSound(kind.type) = &c.WeaponSound(kind.type);
    game->PrefabPlayer = &c.Player;
    game->BossHealth = bar;
    game->BossHealthBack = back;
    game->Stars = stars;
    game->Clouds = clouds;
    game->Music = music;
    game->PrefabSoundFx = &c.SoundFx;
    game->TEST_SKIP_AD_VIDEO = false;
    game->TEST_NO_BANNERS = false;
    game->TEST_AD_ID = false;
    game->TEST_NO_ANALYTICS = false;

    BuildInterface(scene);
}

}  // namespace content
