#pragma once
// The common component of every projectile (player, enemies, boss): who fired
// it, its speed, direction, colours and damage; on trigger contact it alone
// decides what the shot hits and whether it ends there. It does not move the
// shot: the kind components do that.
//
// Firers, within one frame: instantiate the template at the firing position and
// rotation; set OwnerType and Owner; call Init; then set Damage (player) or the
// rocket's target (salvo). The kind components read these values on the shot's
// first frame.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/WeaponTypes.h"

class WeaponBaseS : public eng::Component {
public:
    enum class OwnerTypes : int { Unknown = 0, Player = 1, Enemy = 2 };
    using WeaponTypes = kinds::WeaponTypes;

    OwnerTypes OwnerType = OwnerTypes::Unknown;
    eng::Ref<eng::Object> Owner;
    // Seconds: part of a firer's interval between shots, and a laser beam's lifetime.
    float AnimationTime = 0;
    // Seconds: second addend of the player's firing interval.
    float FireRate = 0.2f;
    // World units per second (a factor: AmmoVector's length multiplies it).
    int AmmoSpeed() const { return _ammoSpeed; }
    // Direction of flight in the shot's own frame; not normalised.
    eng::Vec2 AmmoVector() const { return _ammoVector; }
    // Offset from the firer's position.
    eng::Vec3 PositionShift;
    eng::TemplatePtr AmmoVfxPrefab() const { return _ammoVfxPrefab; }
    // The shot's colours; empty until Init accepted values. (No one changes a colour
    // list after handing it to a shot, so a copy behaves as the shared list would.)
    const std::vector<eng::Color>& AmmoColors() const { return _ammoColors; }
    bool SelfDestroyOnHit = false;
    // Damage dealt to the boss.
    float Damage = 0;

    // Stores speed, effect and colours with the vector (0, 1); only once OwnerType
    // and Owner are set, otherwise nothing happens.
    void Init(int moveSpeed, eng::TemplatePtr ammoVfxPrefab, std::vector<eng::Color> ammoColors,
              eng::Vec2 moveVector = {0, 1});

    bool IsInited() const { return _inited; }

    // The member name of a weapon kind ("WeaponTriple"), or its number when none matches
    // (its row's name, content/WeaponKinds.h).
    static std::string WeaponTypeName(WeaponTypes type);

protected:
    void OnTriggerEnter(eng::Object& other) override;

private:
    int _ammoSpeed = 0;
    eng::Vec2 _ammoVector;
    eng::TemplatePtr _ammoVfxPrefab = nullptr;
    std::vector<eng::Color> _ammoColors;
    bool _inited = false;
};
