#pragma once
// The level director's tuning: how often each spawner places its object and how fast
// it comes, by mode, what each kill scores, how often an enemy ship leaves loot, and
// where the boss comes in. A definition struct: the defaults are the game's values, a
// test or a new mode changes the fields it needs. Data only (engine types, no
// builders), so the director can hold one; the ship's builder checks it.
//
// Seconds, world units per second (enemy ships: along their route), points.

#include "engine/core/Math.h"

struct LevelTuning {
    // One mode's pace. Hardcore is Challenge with one life and paces as Challenge.
    struct Pacing {
        double enemyInterval;        // seconds between two enemy ships
        int enemySpeed;              // an enemy ship's speed along its route
        double obstructionInterval;  // seconds between two walls
        double asteroidInterval;     // seconds between two asteroids
        int asteroidSpeed;           // an asteroid's fall
    };
    Pacing relax{6.0, 7, 7.0, 9.0, 11};
    Pacing challenge{3.0, 11, 5.0, 4.0, 22};

    int testLevelQuota = 999;  // enemies per level with the test switch on
    int enemyPoints = 100;     // an enemy ship shot down
    int asteroidPoints = 50;   // an asteroid shot apart
    int bossPoints = 200;      // a boss beaten
    float lootChance = 0.7f;   // loot drops when the draw (0..1) is above this
    eng::Vec3 bossPosition{0, 20, 0};

    // What is wrong with the tuning, or null when it is sound: a spawner with no pause
    // would place an object every frame, a chance outside 0..1 never or always drops.
    constexpr const char* Problem() const {
        for (const Pacing* p : {&relax, &challenge}) {
            if (!(p->enemyInterval > 0 && p->obstructionInterval > 0 && p->asteroidInterval > 0))
                return "a spawner's interval is not above 0 seconds";
            if (p->enemySpeed <= 0 || p->asteroidSpeed <= 0) return "a speed is not above 0";
        }
        if (testLevelQuota <= 0) return "the test level's quota is not above 0";
        if (enemyPoints < 0 || asteroidPoints < 0 || bossPoints < 0) return "points below 0";
        if (!(lootChance >= 0 && lootChance <= 1)) return "the loot chance is outside 0..1";
        return nullptr;
    }
};

static_assert(LevelTuning{}.Problem() == nullptr, "the game's own level tuning is sound");
