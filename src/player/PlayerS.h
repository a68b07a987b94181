#pragma once
// The player's ship, and with it the director of the level and the owner of the
// ship's weapon. Exactly one exists while a game runs; the game controller
// creates it from its template and destroys it when the game is replaced or ends.
//
// Ship: follows the first touch (or the held mouse) 7 world units above it, dies
// on deadly contacts, continues after a video with a 2-second shield, restarts
// the level at (0, -30). Weapons: fires the current weapon on its own, changes it
// by loot, fires rocket salvos. Level: three spawners (enemies, walls, asteroids),
// the score, the level quota, the boss fight after every third level.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "projectiles/WeaponBaseS.h"
#include "ui/UIScript.h"

class PlayerS : public eng::Component {
public:
    // Scene-set templates (on the ship's template).
    eng::TemplatePtr WeaponBlastBall = nullptr;
    eng::TemplatePtr WeaponTripleBall = nullptr;
    eng::TemplatePtr WeaponDoubleBall = nullptr;
    eng::TemplatePtr WeaponLaserBeam = nullptr;
    eng::TemplatePtr WeaponLaserPulse = nullptr;
    eng::TemplatePtr WeaponRocketAuto = nullptr;
    eng::TemplatePtr Enemy = nullptr;
    eng::TemplatePtr WallStatic = nullptr;
    eng::TemplatePtr WallMoving = nullptr;
    eng::TemplatePtr WallDouble = nullptr;
    eng::TemplatePtr RouteSineWave = nullptr;    // no operation uses it
    eng::TemplatePtr RouteAngleLeft = nullptr;   // no operation uses it
    eng::TemplatePtr RouteAngleRight = nullptr;  // no operation uses it
    eng::TemplatePtr RouteCircleLeft = nullptr;
    eng::TemplatePtr RouteCircleRight = nullptr;
    eng::TemplatePtr Loot = nullptr;
    eng::TemplatePtr Asteroid = nullptr;
    eng::TemplatePtr Boss = nullptr;
    // The shield's visual on the ship, inactive while no shield is up.
    eng::Ref<eng::Object> Shield;
    // Explosion effects; elements 0 and 1 are used when the ship dies.
    std::vector<eng::TemplatePtr> PrefabVfxExplosions;
    // Visual effects for ball projectiles.
    std::vector<eng::TemplatePtr> PrefabsVfxBlastBall;

    // The boss model used last; read and written only by the boss.
    int LastBossModelNum = 0;

    // Every enemy and boss placed during this ship's life (may hold destroyed entries).
    const std::vector<eng::Ref<eng::Object>>& Enemies() const { return _enemies; }

    static constexpr float TEXT_LEVEL_TIMEOUT = 3.0f;
    static constexpr int ENEMIES_PER_LEVEL = 15;

    // The ship of the running game (the most recently created ship).
    static PlayerS* Instance() { return _instance; }

    // Ship (an enemy projectile touched the ship; continue; restart).
    void Hit(const std::string& reasonName);
    // Brings a dead ship back; false (and nothing changes) when the ship is not dead.
    bool ContinueLevel();
    void RestartLevel();

    // Level director: reports from the placed objects.
    void EnemyDestroyed(eng::Object* enemy);
    void EnemyIsOut();
    void WallDestroyed(eng::Object* wall);
    void AsteroidDestroyed(eng::Object* asteroid);
    void LootDestroyed(eng::Object* loot);
    void BossDestroyed();
    void ClearAllObjects();
    // The level quota: Level + 3 up to level 9, then 15; 999 with the test switch.
    int EnemiesPerLevel() const;

    // Read access for tests, the autopilot and the state dump.
    bool IsDead() const { return _isDead; }
    bool IsShieldActive() const { return _isShieldActive; }
    WeaponBaseS::WeaponTypes CurrentWeaponType() const { return _curWeaponType; }
    eng::TemplatePtr CurrentWeapon() const { return _currentWeapon; }
    eng::TemplatePtr CurrentWeaponVfx() const { return _curWeaponVfx; }
    const std::vector<eng::Color>& CurrentWeaponColors() const { return _curWeaponColors; }
    int EnemiesSpawnedCount() const { return _enemiesSpawnedCount; }
    int EnemiesOutCount() const { return _enemiesOutCount; }
    int LevelBeginScore() const { return _levelBeginScore; }
    const std::vector<eng::Ref<eng::Object>>& LevelObjects() const { return _levelObjects; }
    // What killed the ship last (the name Hit or the contact gave), "" before any death.
    const std::string& LastDeathReason() const { return _lastDeathReason; }
    void SetTestLevel(bool on) { _TEST_LEVEL = on; }
    // Applies a loot object as if the ship had touched it (the harness's `loot` verb).
    void TakeLootForTest(eng::Object* loot) { TakeLoot(loot); }

    ~PlayerS() override;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Object& other) override;

private:
    // Ship.
    void Die(std::string reasonName);
    void UpdateInput(eng::Vec3 screenInputPos);
    void SwitchVisible(bool visible);
    eng::Routine ShowLevelContinue();
    eng::Routine ActivateShield();
    eng::Routine RestartLevelInt();

    // Weapons and loot.
    eng::Routine StartShooting();
    void TakeLoot(eng::Object* loot);
    void RocketSalvo();
    eng::TemplatePtr GetRandomVfxBlastBallP();

    // Level director.
    eng::Routine SpawnerEnemy();
    eng::Routine SpawnerObstruction();
    eng::Routine SpawnerAsteroid();
    eng::Routine StartBossFight();
    eng::Routine StartNextLevel();
    eng::Routine ShowTextCoroutine(std::string text, float timeout);
    void ClearLevelObjects();
    void ShowTextLevel(int level);
    void PlaceEnemy();
    void PlaceObstruction();
    void PlaceAsteroid();
    // The UI's text for an item, empty without a UI.
    static std::string TranslatedText(UIScript::TextItemTypes item);
    // Sets the text of a label object (its text component); nothing without one.
    static void SetLabelText(const eng::Ref<eng::Object>& label, const std::string& text);

    eng::TemplatePtr _curWeaponVfx = nullptr;
    std::vector<eng::Color> _curWeaponColors;
    std::vector<eng::Ref<eng::Object>> _enemies;
    eng::TemplatePtr _currentWeapon = nullptr;
    WeaponBaseS::WeaponTypes _curWeaponType = WeaponBaseS::WeaponTypes::WeaponBlastBall;
    bool _isDead = false;
    bool _isShieldActive = false;
    eng::Vec3 _lastMouseWorldPos;  // no operation uses it
    int _enemiesSpawnedCount = 0;
    int _enemiesOutCount = 0;
    int _levelBeginScore = 0;
    std::vector<eng::Ref<eng::Object>> _levelObjects;
    bool _TEST_LEVEL = false;
    std::string _lastDeathReason;

    static inline PlayerS* _instance = nullptr;
};
