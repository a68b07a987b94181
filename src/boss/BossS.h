#pragma once
// The boss after every third level: builds its look from one of several models
// (never the same twice in a row, except model 0), drifts about the box
// x in [−9, 9], y in [10, 40], attacks on a randomised schedule, flashes red when
// hit, shows its health as the width of a bar, and explodes when its health is
// gone, reporting to the level director once.

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "projectiles/ShotTarget.h"
#include "projectiles/WeaponBaseS.h"

class BossS : public eng::Component, public ShotTarget {
public:
    eng::Ref<eng::Object> Health;
    eng::Ref<eng::Object> HealthBack;
    eng::TemplatePtr WeaponLaserAngle = nullptr;
    eng::TemplatePtr WeaponBlastBall = nullptr;
    eng::TemplatePtr WeaponBlastBomb = nullptr;
    eng::TemplatePtr WeaponLaserPulse = nullptr;
    eng::Ref<eng::Object> Player;
    std::vector<eng::TemplatePtr> Models;
    std::vector<eng::TemplatePtr> PrefabsVfxBlastBall;
    std::vector<eng::TemplatePtr> VfxExplosions;

    void Hit(float damage);
    void TakeShot(const WeaponBaseS& shot, const std::string&) override { Hit(shot.Damage); }

    // Read access for tests and the state dump.
    float CurrentHealth() const { return _health; }
    int ModelIndex() const { return _modelIndex; }
    eng::Vec3 MoveDirection() const { return _moveDirection; }
    const eng::Ref<eng::Object>& CurrentWeapon() const { return _currentWeapon; }
    // Attacks the schedule has made so far (one per attack step).
    int AttackCount() const { return _attackCount; }

    // The attacks, public so that tests can call each one directly.
    void AttackBlastBallsWave();
    void AttackLaserPulse();
    void AttackBlastBallsSpread();
    void AttackBlastBomb();
    void AttackBlastBallsLines();
    void AttackLaserAngle();
    eng::TemplatePtr GetRandomVfxBlastBallP();

protected:
    void Start() override;
    void Update() override;

private:
    eng::Routine StartMove();
    eng::Routine StartAttack();
    eng::Routine SetColorsBack();
    eng::Routine SpawnBlastBallDelay(float delay, eng::Quat rotation, int speed, eng::Vec3 position,
                                     eng::TemplatePtr ammoVfxP, std::vector<eng::Color> ammoColors);
    // Fires one shot: instantiate, owner Enemy and `owner`, three-argument Init.
    void Fire(eng::TemplatePtr weapon, eng::Vec3 position, eng::Quat rotation, int speed,
              eng::TemplatePtr vfx, std::vector<eng::Color> colors);
    // Every part of the model in pure red (a hit), or back in the colour it received.
    void SetModelColors(bool red);
    // Runs the attack of a schedule draw r (0..99) and returns its extra delay.
    float PerformAttack(int r);

    static constexpr int BOSS_HEALTH = 200;
    float _health = BOSS_HEALTH;
    float _defaultScaleX = 0;
    float _weaponPosX = 0;
    eng::Ref<eng::Object> _currentWeapon;
    eng::Vec3 _moveDirection;
    // Every coloured part of the model with the colour its own material received; the
    // material is looked up again through the part, so nothing dangles once it is gone.
    std::vector<std::pair<eng::Ref<eng::Object>, eng::Color>> _modelMaterial;
    int _modelIndex = 0;
    int _attackCount = 0;
    bool _destroyed = false;  // several hits in one frame destroy the boss once
};
