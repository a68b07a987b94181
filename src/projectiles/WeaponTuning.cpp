#include "projectiles/WeaponTuning.h"

#include "game/GameS.h"

namespace {

using W = WeaponBaseS::WeaponTypes;

// type, AnimationTime, FireRate, player speed, player damage, ball effect, sound,
// enemy speed in Relax, template damage
constexpr WeaponTuning kTable[] = {
    {W::WeaponBlastBall, 0.0f, 0.2f, 222, 3.0f, true, &GameS::SfxWeaponBlastBall, 24, 0.0f},
    {W::WeaponDouble, 0.1f, 0.14f, 144, 1.5f, true, &GameS::SfxWeaponDoubleBall, 25, 0.0f},
    {W::WeaponTriple, 0.3f, 0.05f, 144, 1.0f, true, &GameS::SfxWeaponTripleBall, 22, 0.0f},
    {W::WeaponLaserBeam, 0.4f, 0.2f, 0, 6.0f, false, &GameS::SfxWeaponLaserBeam, 0, 0.0f},
    {W::WeaponLaserPulse, 0.0f, 0.14f, 222, 2.0f, false, &GameS::SfxWeaponLaserPulse, 0, 0.0f},
    {W::WeaponRocketAuto, 0.3f, 0.2f, 55, 3.0f, false, &GameS::SfxWeaponRocket, 0, 4.0f},
};

}  // namespace

const WeaponTuning& TuningOf(WeaponBaseS::WeaponTypes type) {
    if (type == W::WeaponRocketSalvo) type = W::WeaponRocketAuto;
    for (const WeaponTuning& row : kTable)
        if (row.type == type) return row;
    return kTable[0];
}
