#pragma once
// The game's content: every template with its tuning values, the synthesised
// sound clips and songs. Built once, on first use, and read, never written, by
// game code; the templates live as long as the process, so `const Template*`
// fields in components stay valid.
//
// Each area fills its own members in its own source file (ships, projectiles,
// enemies, boss, interface, audio); GameScene.cpp assembles the scene from them.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Template.h"
#include "game/HazardKind.h"
#include "game/WeaponTypes.h"

namespace content {

struct Content {
    // The player's ship and its effects.
    eng::Template Player;
    eng::Template Shield;                      // visual only, used by the ship's builder
    std::vector<eng::Template> VfxExplosions;  // at least two; shared by all explosions
    std::vector<eng::Template> VfxBlastBall;   // ball effects, three or more
    eng::Template SoundFx;                     // one-shot sound object

    // Projectiles: the shot of each weapon kind at the kind's number (content/WeaponKinds.h;
    // empty for a kind without a shot of its own), and the same by name.
    std::array<eng::Template, kinds::kWeaponTypeCount> Weapons;
    const eng::Template& WeaponBlastBall = Weapon(kinds::WeaponTypes::WeaponBlastBall);
    const eng::Template& WeaponDoubleBall = Weapon(kinds::WeaponTypes::WeaponDouble);
    const eng::Template& WeaponTripleBall = Weapon(kinds::WeaponTypes::WeaponTriple);
    const eng::Template& WeaponLaserBeam = Weapon(kinds::WeaponTypes::WeaponLaserBeam);
    const eng::Template& WeaponLaserPulse = Weapon(kinds::WeaponTypes::WeaponLaserPulse);
    const eng::Template& WeaponRocketAuto = Weapon(kinds::WeaponTypes::WeaponRocketAuto);

    // Enemies and hazards.
    eng::Template Enemy;
    std::array<eng::Template, 9> Spaceships;  // PrefabSpaceship2 .. PrefabSpaceship10
    eng::Template RouteSineWave, RouteAngleLeft, RouteAngleRight;
    eng::Template RouteCircleLeft, RouteCircleRight;
    eng::Template WallStatic, WallMoving, WallDouble;
    eng::Template Asteroid;
    std::vector<eng::Template> AsteroidModels;  // a count that divides 100
    eng::Template Loot;
    // Hazards the level director places from a row alone (game/HazardKind.h), beside its
    // own spawners: each template with its row (whose prefab the ship's builder points at
    // the template). Filled by BuildEnemies; the game has none of its own yet.
    struct Hazard {
        eng::Template prefab;
        HazardKind kind;
    };
    std::vector<Hazard> Hazards;

    // The boss.
    eng::Template Boss;
    std::vector<eng::Template> BossModels;
    eng::Template BossLaserAngle;
    eng::Template BossBlastBomb;

    // Sound effects (synthesised at start-up): the explosions, and each weapon kind's
    // firing sound at the kind's number (empty for a kind without one), also by name.
    eng::AudioClip SfxExplosion1, SfxExplosion2;
    std::array<eng::AudioClip, kinds::kWeaponTypeCount> WeaponSounds;
    const eng::AudioClip& SfxWeaponBlastBall = WeaponSound(kinds::WeaponTypes::WeaponBlastBall);
    const eng::AudioClip& SfxWeaponDoubleBall = WeaponSound(kinds::WeaponTypes::WeaponDouble);
    const eng::AudioClip& SfxWeaponTripleBall = WeaponSound(kinds::WeaponTypes::WeaponTriple);
    const eng::AudioClip& SfxWeaponLaserBeam = WeaponSound(kinds::WeaponTypes::WeaponLaserBeam);
    const eng::AudioClip& SfxWeaponLaserPulse = WeaponSound(kinds::WeaponTypes::WeaponLaserPulse);
    const eng::AudioClip& SfxWeaponRocket = WeaponSound(kinds::WeaponTypes::WeaponRocketAuto);
    // The playlist: bare clips (no stream), never played themselves: each game plays
    // copies that its song loader readies (SongLoaderS::GameClips).
    std::vector<std::shared_ptr<eng::AudioClip>> Songs;

    eng::Template& Weapon(kinds::WeaponTypes type) { return Weapons[size_t(kinds::Index(type))]; }
    const eng::Template& Weapon(kinds::WeaponTypes type) const {
        return Weapons[size_t(kinds::Index(type))];
    }
    eng::AudioClip& WeaponSound(kinds::WeaponTypes type) {
        return WeaponSounds[size_t(kinds::Index(type))];
    }
    const eng::AudioClip& WeaponSound(kinds::WeaponTypes type) const {
        return WeaponSounds[size_t(kinds::Index(type))];
    }

    // Built in place once (Get()); the named members refer into this object's tables.
    Content() = default;
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;
};

// The content, built on first call.
const Content& Get();

// The builders of each area, called once by Get() in this order.
void BuildAudio(Content& c);
void BuildEffects(Content& c);  // explosions, ball effects, shield, sound object
void BuildProjectiles(Content& c);
void BuildEnemies(Content& c);  // enemy, ship models, routes, walls, asteroids, loot
void BuildBoss(Content& c);
void BuildPlayer(Content& c);  // last: it refers to everything above

}  // namespace content
