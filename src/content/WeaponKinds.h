#pragma once
// One row per weapon kind: everything that makes a weapon, in one place. The shot's
// template (its name and builder), its tuning, its firing sound, and its loot (the
// loot kind's name, the child that shows it, its place in the draw and what taking it
// arms). The content builds the templates and clips from the rows, the ship fires by
// them, the loot draws and arms by them; the named fields of the ship, the game and
// the content (WeaponBlastBall, SfxWeaponRocket, ...) are the rows' entries by kind.
//
// A new weapon: its value in game/WeaponTypes.h, its shot's components, and its
// builder and row in content/Projectiles.cpp (with a sound or a loot symbol of its own
// where it has one, and its loot's icon in content/models).

#include <span>

#include "content/audio/SoundSynth.h"
#include "engine/core/Math.h"
#include "game/WeaponTypes.h"
#include "projectiles/WeaponTuning.h"

namespace eng {
class Object;
}

struct WeaponKind {
    kinds::WeaponTypes type;
    const char* name;  // the member name of the weapon kind ("WeaponTriple")

    // The shot: its template's name (the contact rules read its beginning) and builder,
    // which is handed this row's kind for the shot's tuning; none for a kind that fires
    // another kind's shots (the salvo fires rockets).
    const char* shotName;
    void (*build)(eng::Object& root, kinds::WeaponTypes type);
    WeaponTuning tuning;

    // The firing sound, and the clip's name; none (nullptr) for a kind without one.
    SoundSynth::Effect sound;
    const char* soundName;

    // The loot of the same number: its member name, the child of the loot template that
    // shows it (its icon is Models::LootIcon of the number) and that child's glow, and
    // its place among the draw's slices (the last also takes the remainder). Taking it
    // arms this weapon and draws this many colours (0: the weapon keeps the colours it
    // had), bright ones or any.
    const char* lootName;
    const char* lootLook;
    eng::Color lootGlow;
    int lootSlice;
    int colours;
    bool bright;
};

// Every row, in the order of the kinds' numbers (row i has type i).
std::span<const WeaponKind> WeaponKinds();
// The row of a kind, or null for a number outside the table.
const WeaponKind* WeaponKindOf(kinds::WeaponTypes type);
const WeaponKind* WeaponKindOf(kinds::LootTypes loot);
