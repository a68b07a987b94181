#pragma once
// The tuning of a kind of shot, one in each weapon's row (content/WeaponKinds.h), that
// the content (the templates' AnimationTime, FireRate and Damage) and the firers (speeds,
// damage) both read.
//
// Seconds and world units per second; damage counts against the boss only. The player
// fires every AnimationTime + FireRate, an enemy ship every AnimationTime + 2; a fan's
// damage is per ball. The single ball is the all-rounder, the fans trade boss damage for
// covering the field, the beam clears a column through walls, the pulse is the boss
// killer for a steady hand, and the rockets aim themselves. A rocket of a salvo keeps
// the template's Damage.

#include "projectiles/WeaponBaseS.h"

struct WeaponTuning {
    float animationTime;   // seconds; also a laser beam's lifetime
    float fireRate;        // seconds, the second addend of the player's interval
    int playerSpeed;       // units per second of the player's shot
    float playerDamage;    // what the player's shot deals the boss
    bool ballEffect;       // the player's shot wears the ball effect in use
    int enemySpeedRelax;   // an enemy ship's shot in Relax (balls only; 0 for the others)
    float templateDamage;  // the Damage the template carries (what a salvo's rocket keeps)
};

// An enemy ship's shot is this much faster in every mode but Relax.
inline constexpr int kEnemyShotSpeedBonus = 15;
// The speed of each rocket of a salvo.
inline constexpr int kSalvoRocketSpeed = 55;

// The row of a weapon; WeaponRocketSalvo (not a shot of its own) reads as the rocket's.
const WeaponTuning& TuningOf(WeaponBaseS::WeaponTypes type);
