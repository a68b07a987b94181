#include "enemies/LootS.h"

#include <iterator>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "util/SliceDraw.h"

namespace {
// The kinds in the order the draw's slices give them; the last, WeaponTriple, also takes
// the remainder.
constexpr LootS::LootTypes kBySlice[] = {
    LootS::LootTypes::WeaponDefault,    LootS::LootTypes::WeaponDouble,
    LootS::LootTypes::WeaponLaserBeam,  LootS::LootTypes::WeaponLaserPulse,
    LootS::LootTypes::WeaponRocketAuto, LootS::LootTypes::WeaponRocketSalvo,
    LootS::LootTypes::WeaponTriple,
};
constexpr int kTypeCount = int(std::size(kBySlice));
}  // namespace

const char* LootS::ChildName(LootTypes type) {
    switch (type) {
        case LootTypes::WeaponDefault:
            return "BlastBall";
        case LootTypes::WeaponDouble:
            return "DoubleBall";
        case LootTypes::WeaponTriple:
            return "TripleBall";
        case LootTypes::WeaponLaserBeam:
            return "LaserBeam";
        case LootTypes::WeaponLaserPulse:
            return "LaserPulse";
        case LootTypes::WeaponRocketAuto:
            return "Rocket";
        case LootTypes::WeaponRocketSalvo:
            return "RocketSalvo";
    }
    return "";
}

std::string LootS::TypeName(LootTypes type) {
    switch (type) {
        case LootTypes::WeaponDefault:
            return "WeaponDefault";
        case LootTypes::WeaponDouble:
            return "WeaponDouble";
        case LootTypes::WeaponTriple:
            return "WeaponTriple";
        case LootTypes::WeaponLaserBeam:
            return "WeaponLaserBeam";
        case LootTypes::WeaponLaserPulse:
            return "WeaponLaserPulse";
        case LootTypes::WeaponRocketAuto:
            return "WeaponRocketAuto";
        case LootTypes::WeaponRocketSalvo:
            return "WeaponRocketSalvo";
    }
    return std::to_string(int(type));
}

void LootS::Init() {
    int r = eng::Random::Range(0, 100);
    Show(kBySlice[SliceOf(r, kTypeCount, SliceRemainder::ToLast)]);
    _inited = true;
}

void LootS::SetLootTypeForTest(LootTypes type) {
    // A kind set over an earlier one takes its look away, so that only one shows.
    if (eng::Object* old = GetObject().FindChild(ChildName(_lootType))) old->SetActive(false);
    Show(type);
}

void LootS::Show(LootTypes type) {
    _lootType = type;
    if (eng::Object* look = GetObject().FindChild(ChildName(type))) look->SetActive(true);
}

void LootS::Update() {
    GameS* game = GameS::Instance();
    if (!_inited || GameS::IsHalted()) return;
    eng::Object& loot = GetObject();
    loot.TranslateSelf(eng::Vec3(0, -1, 0) * (eng::Time::DeltaTime() * Tuning.fallSpeed));
    if (loot.Position().y < game->GameMinY()) {
        if (ShipControl* ship = ShipControl::Current()) ship->LootDestroyed(&loot);
        eng::Destroy(&loot);
    }
}
