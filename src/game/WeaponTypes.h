#pragma once
// The kinds of weapon and of loot, by the names the game's rules give them. Both are
// numbered alike: loot of a kind arms the weapon of the same number (WeaponDefault the
// single ball), and WeaponRocketSalvo is a loot kind that fires once and arms nothing.
// Read through WeaponBaseS::WeaponTypes and LootS::LootTypes; what each kind is (its
// shot, tuning, sound and loot) is its row in content/WeaponKinds.h.

namespace kinds {

enum class WeaponTypes : int {
    WeaponBlastBall = 0,
    WeaponDouble = 1,
    WeaponTriple = 2,
    WeaponLaserBeam = 3,
    WeaponLaserPulse = 4,
    WeaponRocketAuto = 5,
    WeaponRocketSalvo = 6,
};

enum class LootTypes : int {
    WeaponDefault = 0,
    WeaponDouble = 1,
    WeaponTriple = 2,
    WeaponLaserBeam = 3,
    WeaponLaserPulse = 4,
    WeaponRocketAuto = 5,
    WeaponRocketSalvo = 6,
};

// One more than the highest value of either: the size of every table indexed by kind.
inline constexpr int kWeaponTypeCount = 7;

constexpr int Index(WeaponTypes type) {
    return int(type);
}

}  // namespace kinds
