#pragma once
// A loot pickup dropped by a destroyed enemy: Init picks its kind and shows the
// child of that name; it falls at its tuning's speed and is reported once below
// the play field. The player's ship takes it on contact.

#include <string>

#include "content/LootTuning.h"
#include "engine/scene/Component.h"
#include "game/WeaponTypes.h"

class LootS : public eng::Component {
public:
    using LootTypes = kinds::LootTypes;

    // How it falls (set by its builder; the default is the game's).
    LootTuning Tuning;

    void Init();
    LootTypes LootType() const { return _lootType; }
    // The name of the child that shows a kind ("BlastBall", "RocketSalvo", ...).
    static const char* ChildName(LootTypes type);
    // The member name of a kind ("WeaponDouble"), or its number when none matches.
    static std::string TypeName(LootTypes type);
    // Sets the kind directly and shows its look (the harness's `loot` verb).
    void SetLootTypeForTest(LootTypes type);

protected:
    void Update() override;

private:
    void Show(LootTypes type);

    bool _inited = false;
    LootTypes _lootType = LootTypes::WeaponDefault;
};
