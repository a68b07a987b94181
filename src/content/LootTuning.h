#pragma once
// How loot moves: it falls straight down the field at a steady speed until it is taken
// or leaves the field. A definition struct (the default is the game's value); data only,
// so the loot component can hold one.

struct LootTuning {
    float fallSpeed = 11.0f;  // world units per second, downwards

    // What is wrong with the tuning, or null when it is sound: loot that does not fall
    // stays on the field for ever.
    constexpr const char* Problem() const {
        return fallSpeed > 0 ? nullptr : "loot's fall speed is not above 0";
    }
};

static_assert(LootTuning{}.Problem() == nullptr, "the game's own loot tuning is sound");
