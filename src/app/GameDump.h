#pragma once
// The game's sections of the state dump: "game" (the controller's state), "player"
// (the running ship, or null) and "boss" (the boss in play, or null). Registered with the
// harness's other extensions; registering again replaces the providers.
//
//   game    { IsPaused, IsInGame, IsBossFight, Level, Score, GameMode (member name),
//             SoundVolume, MusicVolume, GameMinX, GameMaxX, GameMinY, GameMaxY }
//   player  null, or { position [x,y,z], isDead, isShieldActive, weaponType (member
//             name), enemiesSpawned, enemiesOut, levelBeginScore,
//             enemies [ { name, position } ] and levelObjects [ { name, position } ],
//             live entries only }
//   boss    null, or { position [x,y,z], health (0..200), model (index into the
//             boss's Models) }

#include <nlohmann/json_fwd.hpp>

class GameDump {
public:
    GameDump() = delete;

    static void Register();
    // The sections as they are now (null when their object is missing).
    static nlohmann::json Game();
    static nlohmann::json Player();
    static nlohmann::json Boss();
};
