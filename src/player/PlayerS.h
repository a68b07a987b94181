#pragma once
// The player's ship and the owner of its weapon. Exactly one exists while a game
// runs; the game controller creates it from its template and destroys it when the
// game is replaced or ends.
//
// Ship: follows the first touch (or the held mouse) 7 world units above it, else the
// keys and the gamepad at the same top speed and within the same bounds; dies
// on deadly contacts, continues after a video with a 2-second shield, restarts
// the level at (0, -30). Weapons: fires the current weapon on its own, changes it
// by loot, fires rocket salvos. The level is run by the LevelDirectorS on the same
// object; the ship is its face: the placed objects' reports come here and go on
// to the director.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/ShipControl.h"
#include "projectiles/ShotTarget.h"
#include "projectiles/WeaponBaseS.h"

class LevelDirectorS;

class PlayerS : public eng::Component, public ShipControl, public ShotTarget {
public:
    // Scene-set templates (on the ship's template): the shot of each weapon kind at the
    // kind's number (null for a kind without a shot of its own), and the same by name.
    std::array<eng::TemplatePtr, kinds::kWeaponTypeCount> WeaponShots{};
    eng::TemplatePtr& WeaponBlastBall = WeaponShot(WeaponBaseS::WeaponTypes::WeaponBlastBall);
    eng::TemplatePtr& WeaponTripleBall = WeaponShot(WeaponBaseS::WeaponTypes::WeaponTriple);
    eng::TemplatePtr& WeaponDoubleBall = WeaponShot(WeaponBaseS::WeaponTypes::WeaponDouble);
    eng::TemplatePtr& WeaponLaserBeam = WeaponShot(WeaponBaseS::WeaponTypes::WeaponLaserBeam);
    eng::TemplatePtr& WeaponLaserPulse = WeaponShot(WeaponBaseS::WeaponTypes::WeaponLaserPulse);
    eng::TemplatePtr& WeaponRocketAuto = WeaponShot(WeaponBaseS::WeaponTypes::WeaponRocketAuto);
    eng::TemplatePtr& WeaponShot(WeaponBaseS::WeaponTypes type) {
        return WeaponShots[size_t(kinds::Index(type))];
    }
    // The shield's visual on the ship, inactive while no shield is up.
    eng::Ref<eng::Object> Shield;
    // Explosion effects; elements 0 and 1 are used when the ship dies.
    std::vector<eng::TemplatePtr> PrefabVfxExplosions;
    // Visual effects for ball projectiles.
    std::vector<eng::TemplatePtr> PrefabsVfxBlastBall;

    // The boss model used last; read and written only by the boss.
    int LastBossModelNum = 0;

    // Every enemy and boss placed during this ship's life (may hold destroyed entries).
    const std::vector<eng::Ref<eng::Object>>& Enemies() const override;
    int& LastBossModel() override { return LastBossModelNum; }
    eng::Object& ShipObject() override { return GetObject(); }
    void RemoveFromGame() override;

    static constexpr float TEXT_LEVEL_TIMEOUT = 3.0f;
    static constexpr int ENEMIES_PER_LEVEL = 15;

    // The ship of the running game (the most recently created ship).
    static PlayerS* Instance() { return Here()._instance; }

    // Ship (an enemy projectile touched the ship; continue; restart).
    void Hit(const std::string& reasonName);
    void TakeShot(const WeaponBaseS&, const std::string& reason) override { Hit(reason); }
    bool ContinueLevel() override;
    void RestartLevel() override;

    // The level's director on the same object, or null (a ship built without one).
    LevelDirectorS* Director() const;

    // Level director: reports from the placed objects, passed on to the director.
    void EnemyDestroyed(eng::Object* enemy) override;
    void EnemyIsOut() override;
    void WallDestroyed(eng::Object* wall) override;
    void AsteroidDestroyed(eng::Object* asteroid) override;
    void LootDestroyed(eng::Object* loot) override;
    void BossDestroyed() override;
    void HazardDestroyed(eng::Object* hazard) override;
    void ClearAllObjects();
    // The level quota: Level + 3 up to level 9, then 15; 999 with the test switch.
    int EnemiesPerLevel() const;

    // Read access for tests, the autopilot and the state dump.
    bool IsDead() const override { return _isDead; }
    bool IsShieldActive() const { return _isShieldActive; }
    WeaponBaseS::WeaponTypes CurrentWeaponType() const { return _curWeaponType; }
    eng::TemplatePtr CurrentWeapon() const { return _currentWeapon; }
    eng::TemplatePtr CurrentWeaponVfx() const { return _curWeaponVfx; }
    const std::vector<eng::Color>& CurrentWeaponColors() const { return _curWeaponColors; }
    int EnemiesSpawnedCount() const;
    int EnemiesOutCount() const;
    int LevelBeginScore() const;
    const std::vector<eng::Ref<eng::Object>>& LevelObjects() const;
    // The player has steered this ship (finger, mouse, keys or pad) at least once.
    bool HasSteered() const override { return _hasSteered; }
    // What killed the ship last (the name Hit or the contact gave), "" before any death.
    const std::string& LastDeathReason() const { return _lastDeathReason; }
    void SetTestLevel(bool on);
    // Applies a loot object as if the ship had touched it (the harness's `loot` verb).
    void TakeLootForTest(eng::Object* loot) { TakeLoot(loot); }

    // Ends the ship's routines and the director's (the game is being replaced).
    void StopAllRoutinesWithDirector();

    ~PlayerS() override;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Object& other) override;

private:
    // Ship.
    void Die(std::string reasonName);
    void UpdateInput(eng::Vec3 screenInputPos);
    // Keyboard and gamepad steering: `direction` x right, y up, length 0..1 of full speed.
    void SteerByKeys(eng::Vec2 direction);
    void SwitchVisible(bool visible);
    eng::Routine ShowLevelContinue();
    eng::Routine ActivateShield();
    eng::Routine RestartLevelInt();

    // Weapons and loot.
    eng::Routine StartShooting();
    void TakeLoot(eng::Object* loot);
    void RocketSalvo();
    eng::TemplatePtr GetRandomVfxBlastBallP();
    // The director's caption, when there is a director.
    void ShowText(std::string text, float timeout);
    void ShowTextLevel(int level);
    // The running game is a Hardcore one: a death there is final.
    static bool IsHardcore();

    eng::TemplatePtr _curWeaponVfx = nullptr;
    std::vector<eng::Color> _curWeaponColors;
    eng::TemplatePtr _currentWeapon = nullptr;
    WeaponBaseS::WeaponTypes _curWeaponType = WeaponBaseS::WeaponTypes::WeaponBlastBall;
    bool _isDead = false;
    // The death panel (or the end of a Hardcore game) two seconds after a death.
    eng::RoutineHandle _deathPanelRoutine;
    bool _isShieldActive = false;
    eng::Vec3 _lastMouseWorldPos;  // no operation uses it
    std::string _lastDeathReason;
    bool _hasSteered = false;

    // The state of the current game (see Context.h).
    struct State {
        PlayerS* _instance = nullptr;
    };
    static State& Here() { return eng::Context::Current().Get<State>(); }
};
