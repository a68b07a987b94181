#pragma once
// The tuning of the six kinds of shot, as one table that the content (the templates'
// AnimationTime, FireRate and Damage) and the firers (speeds, damage, sounds) both read.
//
// Seconds and world units per second; damage counts against the boss only. The player
// fires every AnimationTime + FireRate, an enemy ship every AnimationTime + 2.
//
//   weapon        AnimationTime  FireRate  player: speed  damage  interval  boss damage/s
//   single ball   0.00           0.20             222     3.0     0.20 s    15
//   double ball   0.10           0.14             144     1.5×2   0.24 s    12.5 (a fan)
//   triple ball   0.30           0.05             144     1.0×3   0.35 s     8.6 (widest)
//   laser beam    0.40           0.20               0     6.0     0.60 s    10 (pierces)
//   laser pulse   0.00           0.14             222     2.0     0.14 s    14 (narrow)
//   rocket        0.30           0.20              55     3.0     0.50 s     6 (homing)
//
// (The rows above are read off the table in WeaponTuning.cpp; the figures on the right
// follow from them.) The single ball is the all-rounder, the fans trade boss damage for
// covering the field, the beam clears a column through walls, the pulse is the boss
// killer for a steady hand, and the rockets aim themselves. A rocket of a salvo keeps
// the template's Damage.

#include "engine/audio/AudioClip.h"
#include "projectiles/WeaponBaseS.h"

class GameS;

struct WeaponTuning {
    WeaponBaseS::WeaponTypes type;
    float animationTime;                  // seconds; also a laser beam's lifetime
    float fireRate;                       // seconds, the second addend of the player's interval
    int playerSpeed;                      // units per second of the player's shot
    float playerDamage;                   // what the player's shot deals the boss
    bool ballEffect;                      // the player's shot wears the ball effect in use
    const eng::AudioClip* GameS::*sound;  // the player's firing sound
    int enemySpeedRelax;   // an enemy ship's shot in Relax (balls only; 0 for the others)
    float templateDamage;  // the Damage the template carries (what a salvo's rocket keeps)
};

// An enemy ship's shot is this much faster in every mode but Relax.
inline constexpr int kEnemyShotSpeedBonus = 15;
// The speed of each rocket of a salvo.
inline constexpr int kSalvoRocketSpeed = 55;

// The row of a weapon; WeaponRocketSalvo (not a shot of its own) reads as the rocket's.
const WeaponTuning& TuningOf(WeaponBaseS::WeaponTypes type);
