#pragma once
// Physics layers of the game's colliders, and which of them can ever touch.
// Pairs that can never matter (shot against shot, rock against wall) are never
// tested by the physics engine.

namespace content {

enum Layer : int {
    kDefault = 0,
    kPlayer = 1,      // the ship's collider
    kPlayerShot = 2,  // the player's projectiles
    kEnemy = 3,       // enemy ships, the boss, asteroids
    kEnemyShot = 4,   // projectiles of enemies and the boss
    kWall = 5,        // walls
    kLoot = 6,        // loot pickups
};

}  // namespace content
