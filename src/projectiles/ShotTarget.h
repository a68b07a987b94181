#pragma once
// What a shot can hurt: the player's ship, enemy ships, the boss and asteroids. The
// projectile's contact rules (WeaponBaseS) decide by the touched object's name whether a
// shot counts, and tell the target on that object (the ship's own, or the root of an
// enemy, boss or rock) through this interface.

#include <string>

class WeaponBaseS;

class ShotTarget {
public:
    // `shot` hit; `reason` names the shot for the record of a death (a side ball gives
    // its root's name).
    virtual void TakeShot(const WeaponBaseS& shot, const std::string& reason) = 0;

protected:
    ~ShotTarget() = default;
};
