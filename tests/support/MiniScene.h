#pragma once
// A small purpose-made game scene for the tests of the game controller, the ship,
// the level director and the projectiles.
//
// It holds a main camera (orthographic size 42 on a 540 x 960 screen, so the play
// field is x in ±23.625, y in ±42), the music player (no songs), the background
// layers with particle systems, the
// boss health bar, a minimal interface under UIScript (PanelMenu, PanelSelectGameMode,
// PanelOnDead, TextLevel, TextScore and a ButtonMenu in the bottom-left corner of the
// screen, pixels 0..100 both ways) and the game controller, with templates built here:
// the ship, the six projectiles, an enemy, two routes, three walls, loot, an asteroid,
// a boss, two explosions, three ball effects and a sound object. The game source of
// random numbers is a ScriptedRandom (fallback seed 7); the language is English; the
// preference store lives in memory and starts empty.
//
// Contacts are scripted: Touch(a, b) delivers a trigger contact between two objects in
// the next frame, through the scene's own contact delivery. Frames are 0.025 s.
//
// Each test makes its own MiniScene; the scene and all its statics are reset on
// destruction.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/GameS.h"
#include "game/HazardKind.h"

class PlayerS;
class UIScript;
class WeaponBaseS;

namespace test {

class ScriptedContacts;

class MiniScene {
public:
    // 1/40 s: its float value lies just above 0.025, so a wait of n frames ends after exactly
    // n frames (0.02 would fall short and slip a frame on long waits).
    static constexpr float kDt = 0.025f;

    // Builds the scene and runs its first frame (every start-up step done), unless
    // `startNow` is false; then the first Step runs it.
    explicit MiniScene(bool startNow = true);
    ~MiniScene();
    MiniScene(const MiniScene&) = delete;
    MiniScene& operator=(const MiniScene&) = delete;

    eng::Scene scene;

    // Runs frames of kDt seconds.
    void Step(int frames = 1);
    // Runs frames until the scene clock has advanced by `seconds` (rounded to frames).
    void StepSeconds(double seconds);
    // A trigger contact between a and b, delivered in the next frame.
    void Touch(eng::Object* a, eng::Object* b);

    // Starts a game in `mode` through the menu's mode button (the menu closes) and runs
    // one frame, so that the ship has started.
    PlayerS* StartGame(GameS::GameModes mode);

    GameS* Game() const;
    UIScript* Ui() const;
    PlayerS* Player() const;
    eng::ScriptedRandom& Random() const { return *random_; }

    // Live objects whose name begins with `prefix`, in creation order.
    std::vector<eng::Object*> Named(const std::string& prefix) const;
    int CountNamed(const std::string& prefix) const { return int(Named(prefix).size()); }
    // Live projectiles (objects with a WeaponBaseS and no parent) fired by that side.
    std::vector<WeaponBaseS*> Shots(int ownerType) const;
    // The label text of an interface object (its Text), or "" without one.
    static std::string LabelOf(const eng::Object* object);
    static bool IsActive(const eng::Object* object);

    // Screen position of a world point (pixels, origin bottom left).
    eng::Vec2 ScreenOf(eng::Vec3 world) const;

    // Templates, owned here; they outlive every object of the scene.
    eng::Template player, soundFx;
    eng::Template blastBall, doubleBall, tripleBall, laserBeam, laserPulse, rocket;
    eng::Template enemy, routeLeft, routeRight, wallStatic, wallMoving, wallDouble;
    eng::Template loot, asteroid, boss;
    // Hazard rows the ship's director gets (none unless a test sets them before StartGame).
    std::vector<HazardKind> hazards;
    eng::Template explosion0, explosion1, vfx0, vfx1, vfx2;

    // Scene objects.
    eng::Object* camera = nullptr;
    eng::Object* music = nullptr;
    eng::Object* stars = nullptr;
    eng::Object* clouds = nullptr;
    eng::Object* bossHealth = nullptr;
    eng::Object* bossHealthBack = nullptr;
    eng::Object* ui = nullptr;
    eng::Object* buttonMenu = nullptr;
    eng::Object* textLevel = nullptr;
    eng::Object* textScore = nullptr;
    eng::Object* panelMenu = nullptr;
    eng::Object* panelOnDead = nullptr;
    eng::Object* game = nullptr;

    // Sound objects made by GameS::PlaySound so far.
    int soundsPlayed = 0;

private:
    void BuildTemplates();
    void BuildScene();

    eng::ScriptedRandom* random_ = nullptr;
    ScriptedContacts* contacts_ = nullptr;
};

}  // namespace test
