#pragma once
// A kind of hazard that the level director places from its row alone, beside its own
// spawners (enemy ships, walls, asteroids): every interval of the mode's pace one object
// of the template at a random x along the top of the field, launched with the pace's
// speed (the template's component is a Hazard). When the player shoots one down, its
// component reports to the ship (ShipControl::HazardDestroyed) and the row's points
// count. Walls' and asteroids' rules hold for it: it does not count towards the level's
// quota, a boss fight and a restart clear it, and a dead ship lets none come.
//
// The rows come from the content (Content::Hazards); what touching one does is its row
// in the contact kinds (game/ContactKinds.cpp), by its name's prefix.
//
// Seconds, world units per second, points.

#include "engine/scene/Template.h"

struct HazardKind {
    struct Pace {
        double interval = 0;  // seconds between two, > 0
        int speed = 0;        // handed to Hazard::Launch
    };

    eng::TemplatePtr prefab = nullptr;
    Pace relax;
    Pace challenge;  // also Hardcore
    int points = 0;  // for one shot down

    // What is wrong with the row, or null when it is sound.
    constexpr const char* Problem() const {
        if (!prefab) return "a hazard has no template";
        if (!(relax.interval > 0 && challenge.interval > 0))
            return "a hazard's interval is not above 0 seconds";
        if (points < 0) return "a hazard's points are below 0";
        return nullptr;
    }
};
