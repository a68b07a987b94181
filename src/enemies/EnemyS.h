#pragma once
// An enemy ship: picks one of nine models with random colours, flies its route
// (or straight along its own up axis), fires its weapon every AnimationTime + 2
// seconds, and ends when a player's shot hits it or when it passes below the play
// field, reporting to the player component either way.

#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "projectiles/ShotTarget.h"
#include "projectiles/WeaponBaseS.h"

class EnemyS : public eng::Component, public ShotTarget {
public:
    eng::TemplatePtr PrefabSpaceship2 = nullptr;
    eng::TemplatePtr PrefabSpaceship3 = nullptr;
    eng::TemplatePtr PrefabSpaceship4 = nullptr;
    eng::TemplatePtr PrefabSpaceship5 = nullptr;
    eng::TemplatePtr PrefabSpaceship6 = nullptr;
    eng::TemplatePtr PrefabSpaceship7 = nullptr;
    eng::TemplatePtr PrefabSpaceship8 = nullptr;
    eng::TemplatePtr PrefabSpaceship9 = nullptr;
    eng::TemplatePtr PrefabSpaceship10 = nullptr;
    std::vector<eng::TemplatePtr> VfxExplosions;
    std::vector<eng::TemplatePtr> PrefabsVfxBlastBall;

    void Init(int moveSpeed, eng::TemplatePtr weapon, WeaponBaseS::WeaponTypes weaponType,
              eng::Object* route = nullptr);
    // A player's shot hit the ship.
    void Hit();
    void TakeShot(const WeaponBaseS&, const std::string&) override { Hit(); }

    // Read access for tests and the autopilot.
    eng::TemplatePtr CurrentVfx() const { return _curPrefabVfxBlastBall; }
    const std::vector<eng::Color>& AmmoColors() const { return _curAmmoColors; }
    WeaponBaseS::WeaponTypes WeaponType() const { return _curWeaponType; }
    eng::TemplatePtr Weapon() const { return _weapon; }
    bool MovesByRoute() const { return _moveByRoute; }

protected:
    void Start() override;
    void Update() override;

private:
    void Die();
    eng::Routine StartShooting();

    eng::TemplatePtr _curPrefabVfxBlastBall = nullptr;
    std::vector<eng::Color> _curAmmoColors;
    eng::TemplatePtr _weapon = nullptr;
    bool _inited = false;
    bool _moveByRoute = false;
    int _moveSpeed = 0;
    WeaponBaseS::WeaponTypes _curWeaponType = WeaponBaseS::WeaponTypes::WeaponBlastBall;
};
