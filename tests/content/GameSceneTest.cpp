// The real scene: the game controller's scene-set values, the camera and play field,
// the background layers, the music, the boss health bar, which physics layers meet,
// and the whole game running headless.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/MusicS.h"
#include "boss/BossS.h"
#include "content/Content.h"
#include "content/Layers.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "projectiles/WeaponBaseS.h"
#include "support/GameFixture.h"
#include "ui/UIScript.h"
#include "util/StarCloudS.h"

namespace {

using test::GameFixture;

// Checks the assembled game scene, not a small test scene, so it guards the values and links that
// the code expects to find there. GameFixture builds the whole game without a window, and most
// tests read the scene as it stands after start-up. One resizes the screen, one scales the health
// bar by hand, and two let time pass to see that the game runs and the music holds. A changed
// layer, child name or camera size in the content shows up here first.
TEST(GameScene, TheControllerHasEverySceneSetValue) {
    GameFixture game;
    GameS& g = *game.Game();
    const eng::AudioClip* clips[] = {
        g.SfxExplosion1,       g.SfxExplosion2,       g.SfxWeaponBlastBall,  g.SfxWeaponLaserBeam,
        g.SfxWeaponDoubleBall, g.SfxWeaponLaserPulse, g.SfxWeaponTripleBall, g.SfxWeaponRocket};
    for (const eng::AudioClip* clip : clips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(eng::AudioSource::IsReady(clip)) << clip->name;
    }
    EXPECT_EQ(g.PrefabPlayer, &content::Get().Player);
    EXPECT_EQ(g.PrefabSoundFx, &content::Get().SoundFx);
    EXPECT_FALSE(g.TEST_SKIP_AD_VIDEO);
    EXPECT_FALSE(g.TEST_AD_ID);

    // Background layers: particle systems, playing, tinted by StarCloudS.
    for (const eng::Ref<eng::Object>& layer : {g.Stars, g.Clouds}) {
        ASSERT_TRUE(layer);
        auto* ps = layer->Get<eng::ParticleSystem>();
        ASSERT_NE(ps, nullptr) << layer->Name();
        EXPECT_TRUE(ps->IsPlaying()) << layer->Name();
        EXPECT_GT(ps->ParticleCount(), 0) << layer->Name() << " is full from the start";
        EXPECT_NE(layer->Get<StarCloudS>(), nullptr) << layer->Name();
    }
    EXPECT_EQ(g.Stars->Name(), "Stars");
    EXPECT_EQ(g.Clouds->Name(), "Clouds");

    ASSERT_TRUE(g.Music);
    EXPECT_EQ(g.Music->Name(), "Music");
    auto* music = g.Music->Get<MusicS>();
    ASSERT_NE(music, nullptr);
    EXPECT_NE(g.Music->Get<eng::AudioSource>(), nullptr);
    EXPECT_GE(music->Songs.size(), 2u);

    // The health bar waits, hidden, for a boss.
    ASSERT_TRUE(g.BossHealth);
    ASSERT_TRUE(g.BossHealthBack);
    EXPECT_FALSE(g.BossHealth->ActiveSelf());
    EXPECT_FALSE(g.BossHealthBack->ActiveSelf());
}

// Half the height is the camera's orthographic size, 42, and half the width is 42 × width /
// height: 42 × 540 / 960 = 23.625 and 42 × 600 / 800 = 31.5. The first two screens share one
// shape, so the field must not depend on the pixel count.
TEST(GameScene, ThePlayFieldIsMeasuredFromTheCamera) {
    struct Screen {
        int width, height;
        float maxX;
    };
    for (Screen s :
         {Screen{540, 960, 23.625f}, Screen{1080, 1920, 23.625f}, Screen{600, 800, 31.5f}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        GameFixture::Config config;
        config.width = s.width;
        config.height = s.height;
        // The size goes in through the constructor, because the field is measured from the camera
        // while the game is set up.
        GameFixture game(config);
        ASSERT_NE(eng::Camera::Main(), nullptr);
        EXPECT_FLOAT_EQ(eng::Camera::Main()->orthographicSize, 42.0f);
        EXPECT_FLOAT_EQ(game.Game()->GameMaxY(), 42.0f);
        EXPECT_FLOAT_EQ(game.Game()->GameMinY(), -42.0f);
        EXPECT_NEAR(game.Game()->GameMaxX(), s.maxX, 1e-4f);
        EXPECT_NEAR(game.Game()->GameMinX(), -s.maxX, 1e-4f);
    }
}

// A pair that meets without a rule to act on it would only cost contacts, and a pair wrongly
// switched off would let things pass through each other without a word.
TEST(GameScene, OnlyPairsThatAContactRuleActsOnCanTouch) {
    GameFixture game;
    eng::PhysicsWorld* world = eng::PhysicsWorld::Of(game.Scene());
    ASSERT_NE(world, nullptr);
    using namespace content;
    struct Pair {
        int a, b;
        bool meet;
    };
    // Shots of both sides stop at walls but pass through one another, and enemies ignore walls. A
    // new contact rule needs its pair switched on in the world and listed here.
    const Pair pairs[] = {
        {kPlayer, kEnemy, true},
        {kPlayer, kEnemyShot, true},
        {kPlayer, kWall, true},
        {kPlayer, kLoot, true},
        {kPlayerShot, kEnemy, true},
        {kPlayerShot, kWall, true},
        {kEnemyShot, kWall, true},
        {kPlayer, kPlayerShot, false},
        {kPlayerShot, kPlayerShot, false},
        {kPlayerShot, kEnemyShot, false},
        {kEnemyShot, kEnemyShot, false},
        {kEnemyShot, kEnemy, false},
        {kEnemy, kEnemy, false},
        {kEnemy, kWall, false},
        {kLoot, kPlayerShot, false},
        {kLoot, kWall, false},
    };
    for (const Pair& p : pairs) {
        // Asked in both orders, since a contact may be reported with either layer first.
        EXPECT_EQ(world->LayersCollide(p.a, p.b), p.meet) << p.a << " and " << p.b;
        EXPECT_EQ(world->LayersCollide(p.b, p.a), p.meet) << p.b << " and " << p.a;
    }
}

// The boss shows its health by setting the bar's x scale, so the fill must hang off a pivot at its
// left end. With a centred pivot the bar would shrink from both sides.
TEST(GameScene, TheHealthBarSitsAtTheTopUnderTheScoreAndShrinksToItsLeft) {
    GameFixture game;
    GameS& g = *game.Game();
    const eng::Vec3 bar = g.BossHealth->Position();
    const eng::Vec3 back = g.BossHealthBack->Position();
    // Under the score label (its lowest point is about 29 world units up with a banner)
    // and above the middle of the field.
    EXPECT_GT(bar.y, 15.0f);
    EXPECT_LT(bar.y, 28.0f);
    EXPECT_FLOAT_EQ(bar.y, back.y);
    // At full health (x scale 4) the fill is centred on the back; at half health its
    // right end has moved to the middle, its left end has stayed.
    auto* fill = g.BossHealth->FindChild("Fill");
    ASSERT_NE(fill, nullptr);
    auto* sprite = fill->Get<eng::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // Scales the parent as the boss would, then works out the fill's world ends from its centre
    // and half its width. This holds as long as the fill has no x scale of its own. The last scale
    // set stays on the bar.
    auto ends = [&](float scaleX) {
        g.BossHealth->SetLocalScale({scaleX, 1, 0.22f});
        const float centre = fill->Position().x;
        const float half = sprite->size.x * scaleX * 0.5f;
        return std::pair<float, float>{centre - half, centre + half};
    };
    auto full = ends(4);
    // The sum of the ends is twice the centre, so this compares the two centres.
    EXPECT_NEAR(full.first + full.second, 2 * back.x, 1e-3f);
    auto half = ends(2);
    // For a full width W the fill runs from centre - W/2 to centre + W/2. At scale 2 it must run
    // from the same left end to the centre.
    EXPECT_NEAR(half.first, full.first, 1e-3f);
    EXPECT_NEAR(half.second, back.x, 1e-3f);
    EXPECT_GT(full.second - full.first, 15.0f) << "wide enough to read at a glance";
}

// Start-up alone would miss content that is first used when enemies, shots or loot appear, so the
// game plays for a while before its log is read.
TEST(GameScene, RunsTenSecondsHeadlessWithoutComplaint) {
    GameFixture game;
    game.StartGame(GameS::GameModes::Challenge);
    ASSERT_NE(game.Player(), nullptr);
    game.RunSeconds(10);
    EXPECT_TRUE(game.Game()->IsInGame);
    // The three spawners have been at work and the ship has been firing.
    EXPECT_GE(game.Player()->EnemiesSpawnedCount(), 2);
    EXPECT_FALSE(game.Tagged("Route").empty());
    // Nothing in the content was missing or refused by the engine.
    for (const std::string& line : game.Log().Lines()) {
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        EXPECT_EQ(line.find("unknown shader"), std::string::npos) << line;
        EXPECT_EQ(line.find("layer"), std::string::npos) << line;
    }
}

// The song number is an index into Songs, and song 0 is not allowed first, which is why the scene
// needs at least two songs.
TEST(GameScene, TheFirstSongPlaysFromTheFirstFrameInAHeadlessRun) {
    GameFixture game;
    auto* music = game.Game()->Music->Get<MusicS>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    const int song = music->CurrentSongNumber();
    // An ASSERT, because the next line uses the number as an index.
    ASSERT_GE(song, 1) << "the first song is never song 0";
    EXPECT_TRUE(eng::AudioSource::IsReady(music->Songs[size_t(song)]));
    // A second song drawn here would also take a random draw and so shift the draws that follow.
    game.RunSeconds(1);
    EXPECT_EQ(music->CurrentSongNumber(), song) << "no other song was drawn while waiting";
}

}  // namespace
