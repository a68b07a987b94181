#pragma once
// The player's ship as the rest of the game meets it, without knowing the ship's class:
// the placed objects report to it (and through it to the level's director), homing
// rockets pick their targets among its enemies, the boss remembers its last model on it,
// the death panel and the rewarded video bring it back, and the game controller takes it
// out of a game that is replaced or ended. PlayerS is the one implementation; Current()
// is the ship of the running game (the one that started last), or null.

#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/CurrentOne.h"

class ShipControl : public CurrentOne<ShipControl> {
public:
    // Reports from the placed objects.
    virtual void EnemyDestroyed(eng::Object* enemy) = 0;
    virtual void EnemyIsOut() = 0;
    virtual void WallDestroyed(eng::Object* wall) = 0;
    virtual void AsteroidDestroyed(eng::Object* asteroid) = 0;
    virtual void LootDestroyed(eng::Object* loot) = 0;
    virtual void BossDestroyed() = 0;
    // A hazard placed from a HazardKind row was shot down (its row's points count).
    virtual void HazardDestroyed(eng::Object* hazard) = 0;

    // Every enemy and boss placed during the ship's life (may hold destroyed entries).
    virtual const std::vector<eng::Ref<eng::Object>>& Enemies() const = 0;
    // The boss model used last; read and written only by the boss.
    virtual int& LastBossModel() = 0;

    // Whether the ship is dead now, and whether the player has steered it yet.
    virtual bool IsDead() const = 0;
    virtual bool HasSteered() const = 0;

    // After a death: on with a shield (the video's reward), or the level again.
    // ContinueLevel is false, and changes nothing, when the ship is not dead.
    virtual bool ContinueLevel() = 0;
    virtual void RestartLevel() = 0;
    // The ship's scene object.
    virtual eng::Object& ShipObject() = 0;
    // The game is replaced or ends: the ship's and the director's routines stop, every
    // object of the level goes, and the ship goes at the end of the frame.
    virtual void RemoveFromGame() = 0;

protected:
    ShipControl() = default;
    ~ShipControl() = default;
};
