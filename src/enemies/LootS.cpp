#include "enemies/LootS.h"

#include <algorithm>
#include <vector>

#include "content/WeaponKinds.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "util/SliceDraw.h"

namespace {

// The kinds in the order the draw's slices give them (their rows' lootSlice); the last
// also takes the remainder.
const std::vector<const WeaponKind*>& DrawOrder() {
    static const std::vector<const WeaponKind*> order = [] {
        std::vector<const WeaponKind*> rows;
        for (const WeaponKind& kind : WeaponKinds()) rows.push_back(&kind);
        // std::sort: the browser build's standard library has no ranges algorithms.
        std::sort(rows.begin(), rows.end(), [](const WeaponKind* a, const WeaponKind* b) {
            return a->lootSlice < b->lootSlice;
        });
        return rows;
    }();
    return order;
}

}  // namespace

const char* LootS::ChildName(LootTypes type) {
    const WeaponKind* kind = WeaponKindOf(type);
    return kind ? kind->lootLook : "";
}

std::string LootS::TypeName(LootTypes type) {
    const WeaponKind* kind = WeaponKindOf(type);
    return kind ? kind->lootName : std::to_string(int(type));
}

void LootS::Init() {
    const std::vector<const WeaponKind*>& order = DrawOrder();
    int r = eng::Random::Range(0, 100);
    Show(LootTypes(
        kinds::Index(order[size_t(SliceOf(r, int(order.size()), SliceRemainder::ToLast))]->type)));
    _inited = true;
}

// Leaves _inited alone, so a pickup that has not run Init shows its kind but does not fall.
void LootS::SetLootTypeForTest(LootTypes type) {
    // A kind set over an earlier one takes its look away, so that only one shows.
    if (eng::Object* old = GetObject().FindChild(ChildName(_lootType))) old->SetActive(false);
    Show(type);
}

// Only switches a look on, so a change of kind must hide the old one first.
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
