#include "enemies/LootS.h"

#include <iterator>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "util/SliceDraw.h"

namespace {

using L = LootS::LootTypes;

// One row per kind: its member name and the name of the child that shows it. The rows
// stand in the order the draw's slices give them; the last, WeaponTriple, also takes the
// remainder.
struct LootKind {
    L type;
    const char* name;
    const char* look;
};
constexpr LootKind kKinds[] = {
    {L::WeaponDefault, "WeaponDefault", "BlastBall"},
    {L::WeaponDouble, "WeaponDouble", "DoubleBall"},
    {L::WeaponLaserBeam, "WeaponLaserBeam", "LaserBeam"},
    {L::WeaponLaserPulse, "WeaponLaserPulse", "LaserPulse"},
    {L::WeaponRocketAuto, "WeaponRocketAuto", "Rocket"},
    {L::WeaponRocketSalvo, "WeaponRocketSalvo", "RocketSalvo"},
    {L::WeaponTriple, "WeaponTriple", "TripleBall"},
};
constexpr int kTypeCount = int(std::size(kKinds));

const LootKind* RowOf(L type) {
    for (const LootKind& row : kKinds)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace

const char* LootS::ChildName(LootTypes type) {
    const LootKind* row = RowOf(type);
    return row ? row->look : "";
}

std::string LootS::TypeName(LootTypes type) {
    const LootKind* row = RowOf(type);
    return row ? row->name : std::to_string(int(type));
}

void LootS::Init() {
    int r = eng::Random::Range(0, 100);
    Show(kKinds[SliceOf(r, kTypeCount, SliceRemainder::ToLast)].type);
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
