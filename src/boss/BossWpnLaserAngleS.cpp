/*
 * Swings a laser beam through an arc and removes it at the end. Start arms the beam, then draws
 * the end angle and speed; Update derives the rotation from the time elapsed since Start, not from
 * per-frame steps.
 */
#include "boss/BossWpnLaserAngleS.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "projectiles/BeamRecolour.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "util/MultiExtender.h"

eng::Quat BossWpnLaserAngleS::GetStartRotation(bool moveToRight) {
    return eng::Quat::AboutZ(moveToRight ? float(START_ANGLE) : float(-START_ANGLE));
}

void BossWpnLaserAngleS::Start() {
    eng::Object& self = GetObject();
    WeaponBaseS* beam = self.Child(0) ? self.Child(0)->Get<WeaponBaseS>() : nullptr;
    if (beam) {
        // The boss gave the beam its side and owner; the sweep arms it with its colours.
        ShotDefinition shot = ShotDefinition::Of(*beam);
        shot.speed = 0;
        shot.effect = nullptr;
        shot.direction = {0, 1};
        shot.colors = Assets::MultiExtender::GetRandomColors(2, true);
        ArmShot(*beam, shot);
    }
    int a = eng::Random::Range(44, 77);
    _startAngle = GetStartRotation(MoveToRight);
    // The arc spans a degrees: moving right with a = 60, it runs from -50 to 10; moving left, from
    // 50 to -10.
    _endAngle = eng::Quat::AboutZ(MoveToRight ? float(a - 50) : float(50 - a));
    _startTime = eng::Time::SinceLevelLoad();
    _speed = eng::Random::Range(0.3f, 0.6f);
    // This must follow ArmShot, so that the particles take the colours the beam was just given.
    if (beam) RecolourTwoKeys(self.FindChild("Vfx1"), beam->AmmoColors());
    GameS& game = *GameS::Instance();
    game.PlaySound(game.SfxWeaponLaserBeam);
}

void BossWpnLaserAngleS::Update() {
    if (GameS::IsHalted()) return;
    float t = (eng::Time::SinceLevelLoad() - _startTime) * _speed;
    eng::Object& self = GetObject();
    // The clamp holds t at 1, so the rotation settles on the end angle and the test below
    // succeeds.
    self.SetLocalRotation(eng::Nlerp(_startAngle, _endAngle, eng::Clamp01(t)));
    if (eng::ApproximatelyEqual(self.LocalRotation(), _endAngle)) eng::Destroy(&self);
}
