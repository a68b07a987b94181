#pragma once
// A game scene for the tests of the enemies, hazards and the boss.
//
// Built on MiniScene (game controller, interface, the ship, the common projectiles and
// effects), with purpose-made templates of its own: an enemy ship with nine models, walls,
// an asteroid with four rocks and a rigid body of 2 kg, loot with its seven looks, a boss
// with two models, its sweeping laser and its bomb. A game runs in the mode given; the
// ship's own routines (its fire and the three spawners) are stopped unless the director is
// asked for, so that only what a test places draws random numbers and moves.
//
// Frames are MiniScene::kDt = 0.025 s. Random draws come from MiniScene's ScriptedRandom
// (Random()); what is not scripted comes from its seeded fallback.

#include <array>
#include <vector>

#include "enemies/RouteS.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Template.h"
#include "game/GameS.h"
#include "projectiles/WeaponBaseS.h"
#include "support/MiniScene.h"

class AsteroidS;
class BossS;
class EnemyS;
class LootS;
class PlayerS;

namespace test {

class HazardScene {
public:
    struct Options {
        GameS::GameModes mode = GameS::GameModes::Challenge;
        // The screen in pixels; with the camera's orthographic size of 42 the field is
        // y in ±42 and x in ±42 × width / height (540 × 960: ±23.625; 250 × 1050: ±10).
        int screenWidth = 540;
        int screenHeight = 960;
        // Keep the ship's fire and spawners running (the level director at work).
        bool director = false;
    };

    static constexpr int kShipModels = 9;
    static constexpr int kShipParts = 2;
    static constexpr int kAsteroidModels = 4;
    static constexpr int kBossModels = 2;
    static constexpr int kBossParts = 3;
    static constexpr float kAsteroidMass = 2.0f;  // kg

    HazardScene() : HazardScene(Options{}) {}
    explicit HazardScene(Options options);
    HazardScene(const HazardScene&) = delete;
    HazardScene& operator=(const HazardScene&) = delete;

    // Templates; declared before the scene so that they outlive every object in it.
    // Enemy ship models "EnemyModel2" ... "EnemyModel10": child 0 "Hull" with the parts
    // "PartA" and "PartB" (mesh renderers), "EngineFlame0" and "EngineFlame1" (particle
    // systems) and "Exhaust" (a particle system that is no engine flame).
    std::array<eng::Template, kShipModels> shipModels;
    // "Enemy": EnemyS and RouteFollowS, turned by 180 degrees (it flies down the screen);
    // explosions Explosion0/1 and the three ball effects Vfx0..2 of MiniScene.
    eng::Template enemy;
    // Walls with mesh renderers (the director tints them); the double wall's halves
    // "WallLeft" and "WallRight" start at x = ±18.
    eng::Template wallStatic, wallMoving, wallDouble;
    // Rocks "AsteroidRock0..3" (child 0 "Rock" with a mesh renderer) and the asteroid.
    std::array<eng::Template, kAsteroidModels> asteroidModels;
    eng::Template asteroid;
    eng::Template loot;  // LootS and its seven looks, all inactive
    // Boss models "BossModel0/1" (child 0 "Hull" with three parts) and the boss, armed with
    // MiniScene's ball and pulse and the sweeping laser and bomb below.
    std::array<eng::Template, kBossModels> bossModels;
    eng::Template boss;
    // "BossWpnLaserAngle": child 0 "Beam" (WeaponBaseS), child "Vfx1" (particles with two
    // colour keys at 0.1 and 0.8); "BossWpnBlastBomb": WeaponBaseS and the bomb.
    eng::Template laserAngle, bomb;

    MiniScene mini;

    GameS& Game() const { return *mini.Game(); }
    PlayerS& Player() const { return *mini.Player(); }
    eng::ScriptedRandom& Random() const { return mini.Random(); }
    void Step(int frames = 1) { mini.Step(frames); }
    void StepSeconds(double seconds) { mini.StepSeconds(seconds); }
    void Pause();
    void Resume();

    // Places a copy of the template at a world position, with the template's rotation.
    eng::Object* Place(const eng::Template& t, eng::Vec3 at);
    // An enemy ship at `at`, initialised as the level director does.
    EnemyS* PlaceEnemy(eng::Vec3 at, int speed,
                       WeaponBaseS::WeaponTypes type = WeaponBaseS::WeaponTypes::WeaponBlastBall,
                       eng::Object* route = nullptr);
    // The ship's model (its child named "EnemyModel..."), or null before its first frame.
    static eng::Object* ModelOf(const eng::Object& ship, const char* prefix = "EnemyModel");
    // A route object tagged "Route" with one segment per curve (P0..P3 in world units);
    // segment i gets types[i], or SineWave when `types` is shorter.
    eng::Object* MakeRoute(const std::vector<std::array<eng::Vec3, 4>>& curves,
                           const std::vector<RouteS::RouteTypes>& types);
    AsteroidS* PlaceAsteroid(eng::Vec3 at, int speed);
    LootS* PlaceLoot(eng::Vec3 at);
    // The boss at (0, 20) with the health bar and the ship, as the level director places it.
    BossS* PlaceBoss();
    // Scripts the draws of the boss's first frame: model draw r, its parts' colours
    // (each channel 100 / 255), the first drift direction, and (outside Relax) the first
    // base delay.
    void ScriptBossStart(int modelDraw, eng::Vec2 direction, float baseDelay = 3.0f);
    // A boss past its first frame (model 0, no drift) whose schedule is stopped, so that a
    // test can call its attacks one at a time.
    BossS* QuietBoss();
    // Pushes the three draws of one colour (each channel or draw 100).
    void ScriptColors(int colors);
    // A player's shot (a blast ball, Damage `damage`), for scripted contacts.
    eng::Object* PlayerShot(eng::Vec3 at, float damage = 1.0f);
    // Live enemy-side shots whose object name begins with `prefix`.
    std::vector<WeaponBaseS*> EnemyShots(const char* prefix = "") const;
    // Installs the Box2D world in place of MiniScene's scripted contacts (Touch must not
    // be used afterwards).
    void UsePhysics();

private:
    void BuildTemplates();
};

// The angle of a rotation about z in degrees, in [0, 360).
float AngleZ(const eng::Object& o);
// The difference of two angles in degrees, in [−180, 180).
float AngleDiff(float a, float b);

}  // namespace test
