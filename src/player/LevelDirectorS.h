#pragma once
// The director of the level, on the player's ship: the three spawners (enemies,
// walls, asteroids), the reports of the placed objects, the score, the level quota,
// the boss fight after every third level, the next level, clearing the field and the
// captions. It lives and dies with the ship, whose state it reads (a dead ship lets
// nothing spawn or finish) and whose weapon templates arm the enemies.
//
// The ship is the face other parts see: PlayerS forwards the reports (EnemyDestroyed,
// EnemyIsOut, ...) here, so the placed objects talk to the ship as before. The ship
// starts the director at its first frame (Begin) and on a restart (Restart...).

#include <string>
#include <utility>
#include <vector>

#include "content/LevelTuning.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/HazardKind.h"
#include "ui/TextItemTypes.h"

class PlayerS;

class LevelDirectorS : public eng::Component {
public:
    // Scene-set templates (on the ship's template).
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
    // Pacing, points, loot chance, the boss's place.
    LevelTuning Tuning;
    // The hazards placed from rows, each with a spawner of its own (see HazardKind).
    std::vector<HazardKind> Hazards;

    static constexpr float TEXT_LEVEL_TIMEOUT = 3.0f;
    static constexpr int ENEMIES_PER_LEVEL = 15;

    // The ship's first frame: the level caption. Then, once the ship is armed, the
    // level's starting score and the three spawners (StartSpawners).
    void ShowTextLevel(int level);
    void StartSpawners(int levelBeginScore);
    // A restart of the level: everything of the level goes and the caption shows; after
    // the caption (RestartCounters) the counters start again and the score goes back.
    void RestartCounters();

    // Reports from the placed objects.
    void EnemyDestroyed(eng::Object* enemy);
    void EnemyIsOut();
    void WallDestroyed(eng::Object* wall);
    void AsteroidDestroyed(eng::Object* asteroid);
    void LootDestroyed(eng::Object* loot);
    void BossDestroyed();
    void HazardDestroyed(eng::Object* hazard);
    void ClearAllObjects();
    // The level quota: Level + 3 up to level 9, then 15; 999 with the test switch.
    int EnemiesPerLevel() const;
    // A caption on the shared label for `timeout` seconds (also the ship's death caption).
    void ShowText(std::string text, float timeout);
    // The UI's text for an item, empty without a UI.
    static std::string TranslatedText(TextItemTypes item);
    // Sets the text of a label object (its text component); nothing without one.
    static void SetLabelText(const eng::Ref<eng::Object>& label, const std::string& text);

    // The enemies and bosses placed in this level, and those of earlier levels still in
    // play; the destroyed ones of this level stay as destroyed entries.
    const std::vector<eng::Ref<eng::Object>>& Enemies() const { return _enemies; }
    int EnemiesSpawnedCount() const { return _enemiesSpawnedCount; }
    int EnemiesOutCount() const { return _enemiesOutCount; }
    int LevelBeginScore() const { return _levelBeginScore; }
    const std::vector<eng::Ref<eng::Object>>& LevelObjects() const { return _levelObjects; }
    void SetTestLevel(bool on) { _TEST_LEVEL = on; }

private:
    // What a spawner places; each has its interval by mode.
    enum class Spawn { Enemy, Obstruction, Asteroid };

    // The ship on the same object (null for a director on its own).
    PlayerS* Ship() const;
    bool ShipIsDead() const;

    // The three spawners share one shape (Spawner); these are their names.
    eng::Routine SpawnerEnemy();
    eng::Routine SpawnerObstruction();
    eng::Routine SpawnerAsteroid();
    eng::Routine Spawner(Spawn kind);
    void Place(Spawn kind);
    eng::Routine StartBossFight();
    eng::Routine StartNextLevel();
    eng::Routine ShowTextCoroutine(std::string text, float timeout);
    void ClearLevelObjects();
    void PlaceEnemy();
    void PlaceObstruction();
    void PlaceAsteroid();
    eng::Routine SpawnerHazard(size_t row);
    void PlaceHazard(const HazardKind& kind);

    std::vector<eng::Ref<eng::Object>> _enemies;
    int _enemiesSpawnedCount = 0;
    int _enemiesOutCount = 0;
    int _levelBeginScore = 0;
    std::vector<eng::Ref<eng::Object>> _levelObjects;
    // The hazards from rows in play, with the points each is worth.
    std::vector<std::pair<eng::Ref<eng::Object>, int>> _hazardPoints;
    bool _TEST_LEVEL = false;
};
