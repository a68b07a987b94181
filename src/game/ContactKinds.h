#pragma once
// What an object is when something touches it, read from its name: the one place where
// the game's contact rules by name live. A shot, the ship and the autopilot ask
// Classify() and read the row's rules instead of each testing name prefixes of its own.
//
// A name belongs to the first kind whose prefix it starts with (case matters); the
// prefixes are chosen so that no name starts with two of them. Names with no kind's
// prefix (shots, effects, routes) are ContactClass::None and take part in no rule.

#include <span>
#include <string_view>

namespace eng {
class Object;
}

// Hazard: a kind placed from a HazardKind row, which no code tells apart from the others
// of its class; its row here says all it does.
enum class ContactClass { None, Player, Enemy, Boss, Asteroid, Wall, Loot, Hazard };

struct ContactKind {
    ContactClass kind = ContactClass::None;
    std::string_view prefix;      // the start of every name of the kind; empty for None
    bool hurtsShip = false;       // touching it kills the ship (unless shielded)
    bool playerShotHits = false;  // a player's shot damages it (through its ShotTarget)
    bool enemyShotHits = false;   // an enemy ship's shot damages it
    bool stopsShots = false;      // ends a shot of either side that ends on contact, unhurt
    bool isPickup = false;        // the ship takes it on contact (also dead or shielded)
    bool aimedAt = false;         // the autopilot aims at it (a root object of the kind)
};

// The row of a name (ContactClass::None for a name of no kind).
const ContactKind& Classify(std::string_view name);
// The row of an object's name.
const ContactKind& Classify(const eng::Object& object);
// Every row but None's, in the order names are tried.
std::span<const ContactKind> ContactKinds();
