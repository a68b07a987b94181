// The boss's six attacks. Every draw is made in the order given; two draws never
// share one expression, since C++ leaves the order of arguments open.
#include <cmath>

#include "boss/BossS.h"
#include "boss/BossWpnBlastBombS.h"
#include "boss/BossWpnLaserAngleS.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;
using eng::Random;

namespace {
// Reads the mode through GameS::Instance() without a null check, so a GameS must exist before an
// attack asks.
bool Relax() {
    return GameS::Instance()->GameMode() == GameS::GameModes::Relax;
}
// A list holding a single random colour; each call draws again, so moving a call changes the order
// of the draws.
std::vector<eng::Color> OneColor() {
    return MultiExtender::GetRandomColors(1, true);
}
}  // namespace

void BossS::AttackBlastBallsWave() {
    GameS& game = *GameS::Instance();
    game.PlaySound(game.SfxWeaponTripleBall);
    int count = Random::Range(6, 11);
    float u1 = Random::Value();
    int a = Random::Range(133, 188);
    float u2 = Random::Value();
    int b = Random::Range(11, 15);
    int speed = Random::Range(11, 22);
    // Relax draws a second time instead of choosing the range first, so it takes one draw more
    // than the other modes.
    if (Relax()) speed = Random::Range(6, 11);
    float u3 = Random::Value();
    std::vector<eng::Color> colors = OneColor();
    eng::Vec3 at = GetObject().Position();
    for (int i = 1; i <= count; ++i) {
        if (u1 <= 0.5f) a = Random::Range(90, 150);
        if (u2 <= 0.5f) b = Random::Range(4, 10);
        int theta = a + i * b;
        if (u3 <= 0.5f) colors = OneColor();
        eng::TemplatePtr vfx = GetRandomVfxBlastBallP();
        Fire(WeaponBlastBall, at, eng::Quat::AboutZ(float(theta)), speed, vfx, colors);
    }
}

// Like the ball wave, but with a fixed step of 8 degrees: a held base of 130 gives 138, 146, 154.
// Here u2 decides whether the speed varies from shot to shot.
void BossS::AttackLaserPulse() {
    GameS& game = *GameS::Instance();
    game.PlaySound(game.SfxWeaponLaserPulse);
    int count = Random::Range(5, 9);
    float u1 = Random::Value();
    int a = Random::Range(122, 180);
    float u2 = Random::Value();
    int speed = Random::Range(22, 30);
    if (Relax()) speed = Random::Range(11, 22);
    float u3 = Random::Value();
    std::vector<eng::Color> colors = OneColor();
    eng::Vec3 at = GetObject().Position();
    for (int i = 1; i <= count; ++i) {
        if (u1 <= 0.5f) a = Random::Range(122, 180);
        int theta = a + 8 * i;
        // Speeds redrawn per shot come from a higher-reaching range than the held one: up to 55
        // instead of 30, or up to 33 instead of 22 in Relax.
        if (u2 <= 0.5f) {
            speed = Random::Range(22, 55);
            if (Relax()) speed = Random::Range(22, 33);
        }
        if (u3 <= 0.5f) colors = OneColor();
        Fire(WeaponLaserPulse, at, eng::Quat::AboutZ(float(theta)), speed, nullptr, colors);
    }
}

void BossS::AttackBlastBallsSpread() {
    GameS& game = *GameS::Instance();
    game.PlaySound(game.SfxWeaponDoubleBall);
    int count = Random::Range(15, 25);
    if (Relax()) count = Random::Range(11, 22);
    float u1 = Random::Value();
    eng::TemplatePtr vfx = GetRandomVfxBlastBallP();
    float u2 = Random::Value();
    std::vector<eng::Color> colors = OneColor();
    for (int i = 1; i <= count; ++i) {
        int theta = Random::Range(122, 233);
        // One u1 settles the whole volley: either each ball waits its own part of a second, or all
        // have no delay and no delay is drawn.
        float delay = u1 < 0.5f ? Random::Range(0.0f, 1.0f) : 0.0f;
        int speed = Random::Range(11, 22);
        if (u2 <= 0.5f) colors = OneColor();
        // Taken when the attack begins, so a delayed ball is handed the boss's position of now,
        // not of when its delay ends.
        eng::Vec3 at = GetObject().Position();
        StartRoutine(
            SpawnBlastBallDelay(delay, eng::Quat::AboutZ(float(theta)), speed, at, vfx, colors));
    }
}

void BossS::AttackBlastBomb() {
    // Leaves before any draw is made, so an unwired boss takes nothing from the random source
    // here.
    if (!WeaponBlastBomb) return eng::Log::Unwired("BossS", "WeaponBlastBomb");
    int theta = Random::Range(-22, 22);
    eng::Object* bomb = GetScene().Instantiate(*WeaponBlastBomb, GetObject().Position(),
                                               eng::Quat::AboutZ(float(theta)));
    // The bomb gets the boss's own ball template for its burst.
    if (auto* burst = bomb->Get<BossWpnBlastBombS>()) burst->WeaponBlastBall = WeaponBlastBall;
    if (auto* wbs = bomb->Get<WeaponBaseS>()) {
        ShotDefinition shot;
        shot.side = WeaponBaseS::OwnerTypes::Enemy;
        shot.owner = &GetObject();
        shot.speed = 22;
        shot.effect = GetRandomVfxBlastBallP();
        shot.colors = MultiExtender::GetRandomColors(2, true);
        ArmShot(*wbs, shot);
    }
}

// Starts up to several lines of balls from a point 15 left of the boss. Lines go in pairs: the
// first takes its side from the player's x, the second takes the opposite sign, then the pattern
// starts over. With alpha = 30 and the player at x = 5, the angles run -30, 30, -30, 30.
void BossS::AttackBlastBallsLines() {
    GameS& game = *GameS::Instance();
    game.PlaySound(game.SfxWeaponBlastBall);
    int lines = Random::Range(1, 8);
    int speed = Random::Range(33, 55);
    eng::TemplatePtr vfx = GetRandomVfxBlastBallP();
    enum class Mark { None, Minus, Plus } mark = Mark::None;
    for (int line = 0; line < lines; ++line) {
        eng::Vec3 boss = GetObject().Position();
        eng::Vec3 origin{boss.x - 15, boss.y, 0};
        int n = Random::Range(5, 11);
        // Without a player the lines aim at a fixed point below the centre.
        eng::Vec3 player = Player ? Player->Position() : eng::Vec3{0, -30, 0};
        float alpha = eng::Angle(player - origin, {0, 1, 0});
        float theta;
        if (mark == Mark::None) {
            theta = player.x > 0 ? -alpha : alpha;
            mark = theta < 0 ? Mark::Minus : Mark::Plus;
        } else if (mark == Mark::Minus) {
            theta = std::fabs(alpha);
            mark = Mark::None;
        } else {
            theta = -std::fabs(alpha);
            mark = Mark::None;
        }
        float v = Random::Value();
        std::vector<eng::Color> colors = OneColor();
        for (int j = 1; j <= n; ++j) {
            if (v <= 0.5f) colors = OneColor();
            // Ball 1 waits 0.2 s, ball 2 0.3 s and so on. The delays don't depend on the line, so
            // balls with the same j in different lines are due together.
            StartRoutine(SpawnBlastBallDelay(float(j) / 10.0f + 0.1f, eng::Quat::AboutZ(theta),
                                             speed, origin, vfx, colors));
        }
    }
}

void BossS::AttackLaserAngle() {
    if (!WeaponLaserAngle) return eng::Log::Unwired("BossS", "WeaponLaserAngle");
    // The side the laser starts on decides its sweep: at -4 it starts left of the boss and moves
    // right; at 0 or more it moves left.
    _weaponPosX = Random::Range(-11.0f, 11.0f);
    eng::Vec3 boss = GetObject().Position();
    bool toRight = _weaponPosX < 0;
    eng::Object* laser =
        GetScene().Instantiate(*WeaponLaserAngle, {boss.x + _weaponPosX, boss.y, 0},
                               BossWpnLaserAngleS::GetStartRotation(toRight));
    _currentWeapon = laser;
    // Must be the same flag that chose the start rotation above, or the beam's angle and its
    // movement would disagree.
    if (auto* sweep = laser->Get<BossWpnLaserAngleS>()) sweep->MoveToRight = toRight;
    if (eng::Object* beam = laser->Child(0))
        if (auto* wbs = beam->Get<WeaponBaseS>()) {
            // The sweep arms its beam on its first frame (with its colours); the side
            // and the owner are the boss's to give now.
            wbs->OwnerType = WeaponBaseS::OwnerTypes::Enemy;
            wbs->Owner = &GetObject();
        }
}
