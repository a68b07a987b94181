#pragma once
// The tuning of the six kinds of shot, as one table (kTable in WeaponTuning.cpp, one row
// per weapon) that the content (the templates' AnimationTime, FireRate and Damage) and
// the firers (speeds, damage, sounds) both read.
//
// Seconds and world units per second; damage counts against the boss only. The player
// fires every AnimationTime + FireRate, an enemy ship every AnimationTime + 2; a fan's
// damage is per ball. The single ball is the all-rounder, the fans trade boss damage for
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
