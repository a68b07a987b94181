// The ship itself: creation, following the pointer (or the keys and the pad), contacts,
// death, continue, restart and the shield. Weapons live in PlayerWeapons.cpp; the level
// director is LevelDirectorS, to which the reports below pass on.
#include "player/PlayerS.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/ContactKinds.h"
#include "game/Explosion.h"
#include "game/GameS.h"
#include "game/Vibration.h"
#include "player/LevelDirectorS.h"
#include "ui/UIScript.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;

namespace {

constexpr float kFingerOffset = 7.0f;  // the ship sits this far above the finger
constexpr float kMaxSpeed = 111.0f;    // world units per second towards the finger
constexpr float kShieldSeconds = 2.0f;
constexpr float kDeathPanelDelay = 2.0f;
const eng::Vec3 kRestartPosition{0, -30, 0};

}  // namespace

PlayerS::~PlayerS() {
    if (Here()._instance == this) Here()._instance = nullptr;
    LeaveCurrent();
}

void PlayerS::Start() {
    Here()._instance = this;
    BecomeCurrent();
    GameS* game = GameS::Instance();
    ShowTextLevel(game ? game->Level() : 0);

    _curWeaponType = WeaponBaseS::WeaponTypes::WeaponBlastBall;
    _currentWeapon = WeaponBlastBall;
    _curWeaponVfx = GetRandomVfxBlastBallP();
    _curWeaponColors = MultiExtender::GetRandomColors(2, true);

    StartRoutine(StartShooting());
    if (LevelDirectorS* director = Director()) director->StartSpawners(game ? game->Score() : 0);
}

LevelDirectorS* PlayerS::Director() const {
    return GetComponent<LevelDirectorS>();
}

void PlayerS::ShowText(std::string text, float timeout) {
    if (LevelDirectorS* director = Director()) director->ShowText(std::move(text), timeout);
}

void PlayerS::ShowTextLevel(int level) {
    if (LevelDirectorS* director = Director()) director->ShowTextLevel(level);
}

void PlayerS::StopAllRoutinesWithDirector() {
    StopAllRoutines();
    if (LevelDirectorS* director = Director()) director->StopAllRoutines();
}

void PlayerS::RemoveFromGame() {
    StopAllRoutinesWithDirector();
    ClearAllObjects();
    eng::Destroy(&GetObject());
}

namespace {
const std::vector<eng::Ref<eng::Object>> kNoObjects;
}  // namespace

const std::vector<eng::Ref<eng::Object>>& PlayerS::Enemies() const {
    LevelDirectorS* director = Director();
    return director ? director->Enemies() : kNoObjects;
}
const std::vector<eng::Ref<eng::Object>>& PlayerS::LevelObjects() const {
    LevelDirectorS* director = Director();
    return director ? director->LevelObjects() : kNoObjects;
}
int PlayerS::EnemiesSpawnedCount() const {
    LevelDirectorS* director = Director();
    return director ? director->EnemiesSpawnedCount() : 0;
}
int PlayerS::EnemiesOutCount() const {
    LevelDirectorS* director = Director();
    return director ? director->EnemiesOutCount() : 0;
}
int PlayerS::LevelBeginScore() const {
    LevelDirectorS* director = Director();
    return director ? director->LevelBeginScore() : 0;
}
int PlayerS::EnemiesPerLevel() const {
    LevelDirectorS* director = Director();
    return director ? director->EnemiesPerLevel() : 0;
}
void PlayerS::SetTestLevel(bool on) {
    if (LevelDirectorS* director = Director()) director->SetTestLevel(on);
}

void PlayerS::EnemyDestroyed(eng::Object* enemy) {
    if (LevelDirectorS* director = Director()) director->EnemyDestroyed(enemy);
}
void PlayerS::EnemyIsOut() {
    if (LevelDirectorS* director = Director()) director->EnemyIsOut();
}
void PlayerS::WallDestroyed(eng::Object* wall) {
    if (LevelDirectorS* director = Director()) director->WallDestroyed(wall);
}
void PlayerS::AsteroidDestroyed(eng::Object* asteroid) {
    if (LevelDirectorS* director = Director()) director->AsteroidDestroyed(asteroid);
}
void PlayerS::LootDestroyed(eng::Object* loot) {
    if (LevelDirectorS* director = Director()) director->LootDestroyed(loot);
}
void PlayerS::BossDestroyed() {
    if (LevelDirectorS* director = Director()) director->BossDestroyed();
}
void PlayerS::HazardDestroyed(eng::Object* hazard) {
    if (LevelDirectorS* director = Director()) director->HazardDestroyed(hazard);
}
void PlayerS::ClearAllObjects() {
    if (LevelDirectorS* director = Director()) director->ClearAllObjects();
}

void PlayerS::Update() {
    if (_isDead || GameS::IsHalted()) return;
    GameS* game = GameS::Instance();

    // "{0}: {1}": the translated word and the number ("Score: 1200").
    if (UIScript* ui = UIScript::Instance())
        LevelDirectorS::SetLabelText(ui->TextScore,
                                     LevelDirectorS::TranslatedText(TextItemTypes::Score) + ": " +
                                         std::to_string(game->Score()));

    // The first finger steers; a finger (or the mouse) on a control steers nothing.
    eng::Vec3 input;
    if (eng::Input::TouchCount() > 0) {
        const eng::Touch& touch = eng::Input::Touches().front();
        if (eng::EventSystem::IsPointerOverControl(touch.fingerId)) return;
        input = eng::Vec3(touch.position);
    } else if (!eng::Input::MouseButton()) {
        // No finger and no held mouse: the keys and the gamepad may steer.
        SteerByKeys(eng::KeyInput::SteerDirection());
        return;
    } else {
        if (eng::EventSystem::IsPointerOverControl(eng::EventSystem::kMousePointer)) return;
        input = eng::Input::MousePosition();
    }
    UpdateInput(input);
}

void PlayerS::SteerByKeys(eng::Vec2 direction) {
    GameS* game = GameS::Instance();
    if (!game || (direction.x == 0 && direction.y == 0)) return;
    // The keys push a point ahead of the ship that it chases as it chases the finger: at
    // most 111 units a second at full deflection, and only where a finger could put it
    // (the whole width, and from 7 above the bottom to 7 below the top).
    const float step = kMaxSpeed * eng::Time::DeltaTime();
    const eng::Vec3 here = GetObject().Position();
    const eng::Vec3 pushed{here.x + direction.x * step, here.y + direction.y * step, 0};
    const eng::Vec3 target{
        std::clamp(pushed.x, game->GameMinX(), game->GameMaxX()),
        std::clamp(pushed.y, game->GameMinY() + kFingerOffset, game->GameMaxY() - kFingerOffset),
        0};
    GetObject().SetPosition(eng::MoveTowards(eng::Vec3{here.x, here.y, 0}, target,
                                             step * std::min(1.0f, direction.Length())));
    _hasSteered = true;
}

void PlayerS::UpdateInput(eng::Vec3 screenInputPos) {
    GameS* game = GameS::Instance();
    eng::Camera* camera = eng::Camera::Main();
    if (!game || !camera) return;
    const eng::Vec3 world = camera->ScreenToWorld(screenInputPos);
    eng::Vec3 target{world.x, world.y + kFingerOffset, 0};
    // A finger near the top would put the ship above the field: hold still.
    if (target.y > game->GameMaxY() - kFingerOffset) return;
    // A finger can be off the field all the same (in the black bands of a letterboxed
    // screen, a mouse dragged past the window's edge): the ship goes no further than a
    // finger on the field could take it, the whole width and 7 above the bottom.
    target.x = std::clamp(target.x, game->GameMinX(), game->GameMaxX());
    target.y = std::max(target.y, game->GameMinY() + kFingerOffset);
    const eng::Vec3 here = GetObject().Position();
    GetObject().SetPosition(
        eng::MoveTowards(eng::Vec3{here.x, here.y, 0}, target, kMaxSpeed * eng::Time::DeltaTime()));
    _hasSteered = true;
}

void PlayerS::OnTriggerEnter(eng::Object& other) {
    const ContactKind& touched = Classify(other);
    if (touched.hurtsShip) {
        Hit(other.Name());
    } else if (touched.isPickup) {
        TakeLoot(&other);  // also while dead or shielded
    }
}

void PlayerS::Hit(const std::string& reasonName) {
    if (_isDead || _isShieldActive) return;
    _isDead = true;
    Die(reasonName);
}

void PlayerS::Die(std::string reasonName) {
    _lastDeathReason = std::move(reasonName);  // every death looks the same; kept for tests
    Explode(GetScene(), PrefabVfxExplosions, GetObject().Position());
    Vibration::Give(Vibration::kDeathMilliseconds);
    GameS* game = GameS::Instance();

    SwitchVisible(false);
    if (game) game->PauseGame();
    UIScript* ui = UIScript::Instance();
    if (ui && ui->ButtonMenu) ui->ButtonMenu->SetActive(false);
    // A contact can still kill the ship behind the paused menu (the frame it was opened in).
    // The death takes the screen: the menu closes, so the death panel does not come up over
    // it and neither its continue nor its restart leaves the menu over a running game.
    if (ui && ui->PanelMenu) ui->PanelMenu->SetActive(false);
    ShowText(LevelDirectorS::TranslatedText(TextItemTypes::YouDead), TEXT_LEVEL_TIMEOUT);
    _deathPanelRoutine = StartRoutine(ShowLevelContinue());
}

bool PlayerS::IsHardcore() {
    GameS* game = GameS::Instance();
    return game && game->GameMode() == GameS::GameModes::Hardore;
}

eng::Routine PlayerS::ShowLevelContinue() {
    co_await eng::Seconds(kDeathPanelDelay);
    GameS* game = GameS::Instance();
    if (game && game->GameMode() == GameS::GameModes::Hardore) {
        // One life: the game is over. EndHardcoreGame stops this routine too, which
        // still runs on to its end here.
        game->EndHardcoreGame();
        eng::Destroy(&GetObject());
        co_return;
    }
    if (UIScript* ui = UIScript::Instance()) ui->ShowLevelContinue();
}

void PlayerS::SwitchVisible(bool visible) {
    for (int i = 0; i < 2 && i < GetObject().ChildCount(); ++i)
        GetObject().Child(i)->SetActive(visible);
}

bool PlayerS::ContinueLevel() {
    // Only a dead ship can be brought back; a stray or repeated video reward must not
    // resume a game paused behind the menu or raise a second shield.
    if (!_isDead) {
        MultiExtender::Log("ContinueLevel: the ship is not dead; nothing to continue");
        return false;
    }
    // One life in Hardcore: nothing (a stray reward before the game ends) undoes a death,
    // and the game still ends two seconds after it.
    if (IsHardcore()) {
        MultiExtender::Log("ContinueLevel: a Hardcore death is final; nothing to continue");
        return false;
    }
    // A reward can come before the death panel does: the panel must not follow two
    // seconds after the death into the running game.
    StopRoutine(_deathPanelRoutine);
    SwitchVisible(true);
    StartRoutine(ActivateShield());
    _isDead = false;
    if (GameS* game = GameS::Instance()) game->ResumeGame();
    return true;
}

eng::Routine PlayerS::ActivateShield() {
    if (Shield) Shield->SetActive(true);
    _isShieldActive = true;
    co_await eng::Seconds(kShieldSeconds);
    _isShieldActive = false;
    if (Shield) Shield->SetActive(false);
}

void PlayerS::RestartLevel() {
    // The restart button belongs to the death panel; without a death there is no
    // level to restart, and resuming would start a game paused behind the menu.
    if (!_isDead) {
        MultiExtender::Log("RestartLevel: the ship is not dead; nothing to restart");
        return;
    }
    if (IsHardcore()) {
        MultiExtender::Log("RestartLevel: a Hardcore death is final; nothing to restart");
        return;
    }
    StopRoutine(_deathPanelRoutine);
    if (GameS* game = GameS::Instance()) game->ResumeGame();
    StartRoutine(RestartLevelInt());
}

eng::Routine PlayerS::RestartLevelInt() {
    ClearAllObjects();
    _curWeaponType = WeaponBaseS::WeaponTypes::WeaponBlastBall;
    _currentWeapon = WeaponBlastBall;
    GetObject().SetPosition(kRestartPosition);
    SwitchVisible(true);
    _isDead = false;
    GameS* game = GameS::Instance();
    ShowTextLevel(game ? game->Level() : 0);

    co_await eng::Seconds(TEXT_LEVEL_TIMEOUT);

    if (LevelDirectorS* director = Director()) director->RestartCounters();
}
