#pragma once
// The game's procedural low-poly models: the player's fighter, nine enemy ships,
// three bosses, five asteroids, the wall blocks, the homing rocket and the seven
// loot looks.
//
// Every mesh is built once, on first use, and shared (the same pointer on every
// call); descriptions are built once as well and handed out by reference, valid for
// the whole run. Building is deterministic: the same models on every run and
// platform. Model space is that of ModelDesc: nose along +y, z towards the camera,
// centred on the origin. Sizes (largest extent, world units): player 5 long, enemies
// 4..6, bosses 14..18 wide, asteroids 2.5..5 across, rocket 1.6 long, loot 2.2.
//
// An index out of range writes a log line and gives model 0.

#include "content/models/ModelDesc.h"
#include "game/WeaponTypes.h"

class Models {
public:
    static constexpr int ENEMY_COUNT = 9;
    static constexpr int BOSS_COUNT = 3;
    static constexpr int ASTEROID_COUNT = 5;  // divides 100: every draw 0..99 finds a model
    static constexpr int LOOT_COUNT = kinds::kWeaponTypeCount;  // an icon per loot kind

    // The fighter: group 0 parts (hull, canopy) go on the ship's child 0, group 1 parts
    // (wings, engines, cannons) on child 1.
    static const ModelDesc& PlayerShip();
    // i = 0..8, the looks of PrefabSpaceship2..PrefabSpaceship10: delta, saucer,
    // twin-boom, crescent, arrow, insectoid, ring, heavy gunship, stealth. Tintable
    // parts (3..6) go under the model's first child; others (glass, eyes) beside it.
    static const ModelDesc& EnemyShip(int i);
    // i = 0..2: mothership with turrets, claw crab, spiked fortress; 8 or more
    // metallic parts, all tintable (under the model's first child).
    static const ModelDesc& BossModel(int i);
    // i = 0..4: faceted rocks.
    static eng::MeshPtr AsteroidMesh(int i);
    // The unit wall block, 1 × 2 × 1.5 (x × y × z); the game scales it along x.
    static eng::MeshPtr WallBlock();
    // One half of the double wall: a 24 × 2 × 1.5 slab (one tintable part, "Wall"),
    // symmetric in x, so both halves use it.
    static const ModelDesc& WallHalf();
    // The homing rocket (1.6 long): "Body" (the grey tube, keeps its colour) and the
    // parts the rocket recolours: "Nose", "FinL", "FinR", "Band".
    static const ModelDesc& RocketModel();
    // lootType = 0..6 in the order of LootTypes: BlastBall, DoubleBall, TripleBall,
    // LaserBeam, LaserPulse, Rocket, RocketSalvo (the model's name is the look's child
    // name). A hexagonal badge with the symbol raised on its face.
    static const ModelDesc& LootIcon(int lootType);

private:
    static ModelDesc BuildPlayerShip();
    static ModelDesc BuildEnemyShip(int i);
    static ModelDesc BuildBoss(int i);
    static eng::MeshPtr BuildAsteroid(int i);
    static eng::MeshPtr BuildWallBlock();
    static ModelDesc BuildWallHalf();
    static ModelDesc BuildRocket();
    static ModelDesc BuildLoot(int lootType);
    static int Checked(int i, int count, const char* what);
};
