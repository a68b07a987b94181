#include "game/ContactKinds.h"

#include "engine/scene/Object.h"

namespace {

using C = ContactClass;

// kind, prefix, hurts the ship, a player's shot hits, an enemy's shot hits, stops shots,
// pickup, aimed at by the autopilot
constexpr ContactKind kKinds[] = {
    {C::Player, "Player", false, false, true, false, false, false},
    {C::Enemy, "Enemy", true, true, false, false, false, true},
    {C::Boss, "Boss", true, true, false, false, false, false},
    {C::Asteroid, "Asteroid", true, true, false, false, false, true},
    {C::Wall, "Wall", true, false, false, true, false, false},
    {C::Loot, "Loot", false, false, false, false, true, false},
};
constexpr ContactKind kNone{};

}  // namespace

const ContactKind& Classify(std::string_view name) {
    // Asked for every object in play each frame (the autopilot) and on every contact: the
    // first letter rules out all rows but one before any whole prefix is compared.
    if (name.empty()) return kNone;
    for (const ContactKind& row : kKinds)
        if (row.prefix[0] == name[0] && name.starts_with(row.prefix)) return row;
    return kNone;
}

const ContactKind& Classify(const eng::Object& object) {
    return Classify(std::string_view(object.Name()));
}

std::span<const ContactKind> ContactKinds() {
    return kKinds;
}
