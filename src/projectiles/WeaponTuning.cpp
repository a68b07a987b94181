#include "projectiles/WeaponTuning.h"

#include "content/WeaponKinds.h"

const WeaponTuning& TuningOf(WeaponBaseS::WeaponTypes type) {
    // The salvo's rockets are homing rockets; a number outside the table reads as the
    // single ball.
    if (type == WeaponBaseS::WeaponTypes::WeaponRocketSalvo)
        type = WeaponBaseS::WeaponTypes::WeaponRocketAuto;
    const WeaponKind* kind = WeaponKindOf(type);
    return kind ? kind->tuning : WeaponKinds().front().tuning;
}
