#include "player/LevelDirectorS.h"

#include <algorithm>

#include "boss/BossS.h"
#include "enemies/AsteroidS.h"
#include "enemies/EnemyS.h"
#include "enemies/LootS.h"
#include "enemies/RouteS.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/GameS.h"
#include "game/Hazard.h"
#include "player/PlayerS.h"
#include "ui/UIScript.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;
using GameModes = GameS::GameModes;
using WeaponTypes = WeaponBaseS::WeaponTypes;

namespace {

GameModes ModeNow() {
    GameS* game = GameS::Instance();
    return game ? game->GameMode() : GameModes::Unknown;
}

// Hardcore is Challenge with one life and paces as Challenge.
const LevelTuning::Pacing& PacingOf(const LevelTuning& tuning, GameModes m) {
    return m == GameModes::Relax ? tuning.relax : tuning.challenge;
}

// An enemy ship's speed; no mode chosen (a scene without a game) moves none.
int EnemySpeed(const LevelTuning& tuning, GameModes m) {
    return m == GameModes::Unknown ? 0 : PacingOf(tuning, m).enemySpeed;
}

void Tint(eng::Object* object, eng::Color color) {
    if (eng::Material* material = object ? MultiExtender::GetMaterial(*object) : nullptr)
        material->color = color;
}

// Drops the entries of objects gone.
void DropGone(std::vector<eng::Ref<eng::Object>>& list) {
    std::erase_if(list, [](const eng::Ref<eng::Object>& e) { return !e; });
}

// Adds an entry to the level's objects, dropping those of objects gone since (drifted
// out of the field, taken): nothing reads them, and in a long game without a restart
// they would pile up level after level.
void AddEntry(std::vector<eng::Ref<eng::Object>>& list, eng::Object* object) {
    DropGone(list);
    list.emplace_back(object);
}

// Removes the first entry that is this object.
void RemoveEntry(std::vector<eng::Ref<eng::Object>>& list, eng::Object* object) {
    if (!object) return;
    auto it = std::find_if(list.begin(), list.end(),
                           [object](const eng::Ref<eng::Object>& e) { return e.get() == object; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

int LevelDirectorS::EnemiesPerLevel() const {
    if (_TEST_LEVEL) return Tuning.testLevelQuota;
    GameS* game = GameS::Instance();
    const int level = game ? game->Level() : 0;
    return level <= 9 ? level + 3 : ENEMIES_PER_LEVEL;
}

PlayerS* LevelDirectorS::Ship() const {
    return GetComponent<PlayerS>();
}

bool LevelDirectorS::ShipIsDead() const {
    PlayerS* ship = Ship();
    return ship && ship->IsDead();
}

void LevelDirectorS::StartSpawners(int levelBeginScore) {
    _levelBeginScore = levelBeginScore;
    StartRoutine(SpawnerEnemy());
    StartRoutine(SpawnerObstruction());
    StartRoutine(SpawnerAsteroid());
    for (size_t row = 0; row < Hazards.size(); ++row) {
        if (const char* problem = Hazards[row].Problem())
            eng::Log::Warn("A hazard's row places nothing: " + std::string(problem));
        else
            StartRoutine(SpawnerHazard(row));
    }
}

void LevelDirectorS::RestartCounters() {
    _enemiesSpawnedCount = 0;
    _enemiesOutCount = 0;
    if (GameS* game = GameS::Instance()) game->SetScore(_levelBeginScore);
}

eng::Routine LevelDirectorS::SpawnerEnemy() {
    return Spawner(Spawn::Enemy);
}
eng::Routine LevelDirectorS::SpawnerObstruction() {
    return Spawner(Spawn::Obstruction);
}
eng::Routine LevelDirectorS::SpawnerAsteroid() {
    return Spawner(Spawn::Asteroid);
}

// Wait out any pause a frame at a time, then one interval (which a pause does not
// stop), then place one object if the level still wants enemies and the ship lives.
eng::Routine LevelDirectorS::Spawner(Spawn kind) {
    for (;;) {
        co_await eng::WaitWhile(&GameS::IsHalted);
        const LevelTuning::Pacing& pace = PacingOf(Tuning, ModeNow());
        const double interval = kind == Spawn::Enemy         ? pace.enemyInterval
                                : kind == Spawn::Obstruction ? pace.obstructionInterval
                                                             : pace.asteroidInterval;
        co_await eng::Seconds(interval);
        if (_enemiesSpawnedCount < EnemiesPerLevel() && !ShipIsDead()) Place(kind);
    }
}

// The same shape as Spawner, for a hazard's row (by index: the row may be replaced
// while the routine waits, and a row gone places nothing).
eng::Routine LevelDirectorS::SpawnerHazard(size_t row) {
    for (;;) {
        co_await eng::WaitWhile(&GameS::IsHalted);
        if (row >= Hazards.size()) co_return;
        const GameModes mode = ModeNow();
        const HazardKind::Pace& pace =
            mode == GameModes::Relax ? Hazards[row].relax : Hazards[row].challenge;
        co_await eng::Seconds(pace.interval);
        if (row >= Hazards.size()) co_return;
        if (_enemiesSpawnedCount < EnemiesPerLevel() && !ShipIsDead()) PlaceHazard(Hazards[row]);
    }
}

void LevelDirectorS::Place(Spawn kind) {
    switch (kind) {
        case Spawn::Enemy:
            PlaceEnemy();
            break;
        case Spawn::Obstruction:
            PlaceObstruction();
            break;
        case Spawn::Asteroid:
            PlaceAsteroid();
            break;
    }
}

void LevelDirectorS::PlaceEnemy() {
    GameS* game = GameS::Instance();
    if (!game || !Enemy) return;
    _enemiesSpawnedCount += 1;
    const float x = eng::Random::Range(game->GameMinX() + 2.0f, game->GameMaxX() - 2.0f);
    eng::Object* enemy =
        GetScene().Instantiate(*Enemy, eng::Vec3{x, game->GameMaxY(), 0}, Enemy->rotation);
    _enemies.emplace_back(enemy);

    // Ships right of the centre line circle to the left, the others to the right.
    const bool right = x > 0;
    eng::TemplatePtr routeT = right ? RouteCircleLeft : RouteCircleRight;
    eng::Object* route = nullptr;
    if (routeT) {
        route =
            GetScene().Instantiate(*routeT, eng::Vec3{x, routeT->position.y, 0}, routeT->rotation);
        if (route->ChildCount() > 0)
            if (auto* rs = route->Child(0)->Get<RouteS>())
                rs->RouteType =
                    right ? RouteS::RouteTypes::CircleLeft : RouteS::RouteTypes::CircleRight;
    }

    // The enemies fire the ship's own ball templates.
    PlayerS* ship = Ship();
    eng::TemplatePtr single = ship ? ship->WeaponBlastBall : nullptr;
    eng::TemplatePtr twin = ship ? ship->WeaponDoubleBall : nullptr;
    eng::TemplatePtr triple = ship ? ship->WeaponTripleBall : nullptr;
    eng::TemplatePtr weapon = single;
    WeaponTypes kind = WeaponTypes::WeaponBlastBall;
    const int level = game->Level();
    if (level == 2) {
        weapon = twin;
        kind = WeaponTypes::WeaponDouble;
    } else if (level >= 3) {
        const float v = eng::Random::Value();
        if (v > 0.7f) {
            weapon = triple;
            kind = WeaponTypes::WeaponTriple;
        } else if (v >= 0.3f) {
            weapon = twin;
            kind = WeaponTypes::WeaponDouble;
        }
    }
    if (auto* es = enemy->Get<EnemyS>())
        es->Init(EnemySpeed(Tuning, game->GameMode()), weapon, kind, route);
}

void LevelDirectorS::PlaceObstruction() {
    GameS* game = GameS::Instance();
    if (!game) return eng::Log::Unwired("LevelDirectorS", "the game controller (GameS)");
    // All four are drawn every time, in this order.
    const float x = eng::Random::Range(game->GameMinX(), game->GameMaxX());
    const int a = eng::Random::Range(0, 100);
    const int width = eng::Random::Range(7, 20);
    const eng::Color color = MultiExtender::GetRandomColor();

    eng::Object* wall = nullptr;
    if (a <= 32 || a >= 67) {
        eng::TemplatePtr t = a <= 32 ? WallStatic : WallMoving;
        if (!t) return eng::Log::Unwired("LevelDirectorS", a <= 32 ? "WallStatic" : "WallMoving");
        wall = GetScene().Instantiate(*t, eng::Vec3{x, game->GameMaxY(), 0}, t->rotation);
        const eng::Vec3 s = wall->LocalScale();
        wall->SetLocalScale(eng::Vec3{float(width), s.y, s.z});
        Tint(wall, color);
    } else {
        if (!WallDouble) return eng::Log::Unwired("LevelDirectorS", "WallDouble");
        wall = GetScene().Instantiate(*WallDouble, eng::Vec3{0, game->GameMaxY(), 0},
                                      WallDouble->rotation);
        for (int i = 0; i < 2 && i < wall->ChildCount(); ++i) Tint(wall->Child(i), color);
    }
    AddEntry(_levelObjects, wall);
}

void LevelDirectorS::PlaceAsteroid() {
    GameS* game = GameS::Instance();
    if (!game || !Asteroid) return;
    const float x = eng::Random::Range(game->GameMinX(), game->GameMaxX());
    eng::Object* rock = GetScene().Instantiate(*Asteroid, eng::Vec3{x, game->GameMaxY(), 0},
                                               GetObject().Rotation());
    if (auto* as = rock->Get<AsteroidS>())
        as->Init(PacingOf(Tuning, game->GameMode()).asteroidSpeed);
    AddEntry(_levelObjects, rock);
}

void LevelDirectorS::PlaceHazard(const HazardKind& kind) {
    GameS* game = GameS::Instance();
    if (!game || !kind.prefab) return;
    const float x = eng::Random::Range(game->GameMinX(), game->GameMaxX());
    eng::Object* hazard = GetScene().Instantiate(*kind.prefab, eng::Vec3{x, game->GameMaxY(), 0},
                                                 kind.prefab->rotation);
    const HazardKind::Pace& pace =
        game->GameMode() == GameModes::Relax ? kind.relax : kind.challenge;
    for (const auto& component : hazard->Components())
        if (auto* h = dynamic_cast<Hazard*>(component.get())) h->Launch(pace.speed);
    AddEntry(_levelObjects, hazard);
    std::erase_if(_hazardPoints, [](const auto& entry) { return !entry.first; });
    _hazardPoints.emplace_back(hazard, kind.points);
}

void LevelDirectorS::HazardDestroyed(eng::Object* hazard) {
    auto it = std::find_if(_hazardPoints.begin(), _hazardPoints.end(),
                           [hazard](const auto& entry) { return entry.first.get() == hazard; });
    if (it == _hazardPoints.end()) return;  // not placed by a row, or reported before
    if (GameS* game = GameS::Instance()) game->AddScore(it->second);
    _hazardPoints.erase(it);
    RemoveEntry(_levelObjects, hazard);
}

void LevelDirectorS::EnemyDestroyed(eng::Object* enemy) {
    RemoveEntry(_enemies, enemy);
    GameS* game = GameS::Instance();
    if (game) game->AddScore(Tuning.enemyPoints);
    const float v = eng::Random::Value();
    if (v > Tuning.lootChance && Loot && enemy) {
        eng::Object* loot = GetScene().Instantiate(*Loot, enemy->Position(), Loot->rotation);
        if (auto* ls = loot->Get<LootS>()) ls->Init();
        AddEntry(_levelObjects, loot);
    }
}

void LevelDirectorS::EnemyIsOut() {
    // A paused (dead) game lets no enemy finish; one that still reports is not counted.
    if (ShipIsDead()) return;
    _enemiesOutCount += 1;
    // Equality, so a count that passes the quota after a restart ends nothing twice.
    if (_enemiesOutCount != EnemiesPerLevel()) return;
    GameS* game = GameS::Instance();
    if (game && game->Level() % 3 == 0)
        StartRoutine(StartBossFight());
    else
        StartRoutine(StartNextLevel());
}

void LevelDirectorS::WallDestroyed(eng::Object* wall) {
    RemoveEntry(_levelObjects, wall);
}

void LevelDirectorS::LootDestroyed(eng::Object* loot) {
    RemoveEntry(_levelObjects, loot);
}

void LevelDirectorS::AsteroidDestroyed(eng::Object* asteroid) {
    if (GameS* game = GameS::Instance()) game->AddScore(Tuning.asteroidPoints);
    RemoveEntry(_levelObjects, asteroid);
}

void LevelDirectorS::BossDestroyed() {
    if (GameS* game = GameS::Instance()) {
        game->AddScore(Tuning.bossPoints);
        game->IsBossFight = false;
    }
    StartRoutine(StartNextLevel());
}

eng::Routine LevelDirectorS::StartBossFight() {
    ClearLevelObjects();
    StartRoutine(ShowTextCoroutine(TranslatedText(TextItemTypes::Boss), TEXT_LEVEL_TIMEOUT));
    co_await eng::Seconds(TEXT_LEVEL_TIMEOUT);

    GameS* game = GameS::Instance();
    if (!Boss || !game) co_return;
    eng::Object* boss = GetScene().Instantiate(*Boss, Tuning.bossPosition, Boss->rotation);
    _enemies.emplace_back(boss);
    if (auto* bs = boss->Get<BossS>()) {
        bs->Health = game->BossHealth;
        bs->HealthBack = game->BossHealthBack;
        bs->Player = &GetObject();
    }
    game->IsBossFight = true;
}

eng::Routine LevelDirectorS::StartNextLevel() {
    GameS* game = GameS::Instance();
    ShowTextLevel(eng::SaturatingAdd(game ? game->Level() : 0, 1));
    co_await eng::Seconds(TEXT_LEVEL_TIMEOUT);
    if ((game = GameS::Instance())) game->GoNextLevel();
    _enemiesSpawnedCount = 0;
    _enemiesOutCount = 0;
    _levelBeginScore = game ? game->Score() : 0;
    // The enemies gone in the levels before leave the list (those still flying stay): a
    // salvo fires at the enemies of its level, gone ones included, and a long game
    // without a restart keeps no entry for every enemy it ever had.
    DropGone(_enemies);
}

void LevelDirectorS::ClearLevelObjects() {
    for (const eng::Ref<eng::Object>& o : _levelObjects) eng::Destroy(o);
    _levelObjects.clear();
}

void LevelDirectorS::ClearAllObjects() {
    if (GameS* game = GameS::Instance()) {
        if (game->BossHealth) game->BossHealth->SetActive(false);
        if (game->BossHealthBack) game->BossHealthBack->SetActive(false);
    }
    for (const eng::Ref<eng::Object>& entry : _enemies) {
        eng::Object* o = entry.get();
        if (!o) continue;
        if (auto* es = o->Get<EnemyS>())
            es->StopAllRoutines();
        else if (auto* bs = o->Get<BossS>())
            bs->StopAllRoutines();
        eng::Destroy(o);
    }
    _enemies.clear();
    for (eng::Object* o : GetScene().FindAllWithTag("Weapon")) eng::Destroy(o);
    for (eng::Object* o : GetScene().FindAllWithTag("Route")) eng::Destroy(o);
    ClearLevelObjects();
}

void LevelDirectorS::ShowText(std::string text, float timeout) {
    StartRoutine(ShowTextCoroutine(std::move(text), timeout));
}

void LevelDirectorS::ShowTextLevel(int level) {
    // "{0} {1}": the translated word and the number ("Level 4").
    StartRoutine(ShowTextCoroutine(
        TranslatedText(TextItemTypes::Level) + " " + std::to_string(level), TEXT_LEVEL_TIMEOUT));
}

eng::Routine LevelDirectorS::ShowTextCoroutine(std::string text, float timeout) {
    // Every caption shares the one label; the first to finish hides it for all.
    UIScript* ui = UIScript::Instance();
    eng::Ref<eng::Object> label = ui ? ui->TextLevel : eng::Ref<eng::Object>();
    SetLabelText(label, text);
    if (label) label->SetActive(true);
    co_await eng::Seconds(timeout);
    if (label) label->SetActive(false);
}

std::string LevelDirectorS::TranslatedText(TextItemTypes item) {
    UIScript* ui = UIScript::Instance();
    return ui ? ui->GetTranslatedText(item) : std::string();
}

void LevelDirectorS::SetLabelText(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (auto* t = label ? label->Get<eng::Text>() : nullptr) t->text = text;
}
