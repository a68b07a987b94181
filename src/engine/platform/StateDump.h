#pragma once
// The state dump: the running game as one JSON object, for scripts and tests.
//
// `Build` always gives these keys:
//   frame    frames run since the scene was loaded
//   time     seconds since the scene was loaded
//   objects  [ { name, tag, active, position [x,y,z], parent (name or null) } ] for
//            every live object in creation order; `active` is true when the object
//            and all its ancestors are active; `position` is the world position
//   prefs    { key: value } as the preference store holds them now
// and one key for each registered provider, which the application's code adds:
//
//     eng::StateDump::Register("door", [] {
//         Door* door = FindDoor();
//         return door ? nlohmann::json{{"open", door->IsOpen()}} : nlohmann::json(nullptr);
//     });
//
// The providers are the process's, shared by every game in it (see Context.h): a
// provider reads the current game. It is called on that game's thread between frames,
// may run at any time
// (also with no game running, so it must test for its objects) and must not
// change the game. Registering a key again replaces its provider; a provider's
// key replaces a built-in key of the same name.

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace eng {

class Scene;

class StateDump {
public:
    using Provider = std::function<nlohmann::json()>;

    static void Register(std::string key, Provider provider);
    static void Unregister(const std::string& key);

    static nlohmann::json Build(const Scene& scene);
    // Writes Build(scene) to `path`, indented. A file that cannot be written gets a
    // log line and false.
    static bool Write(const Scene& scene, const std::string& path);

    // A float as JSON in its shortest form (0.3, not 0.30000001192092896).
    static nlohmann::json Number(float value);
    // [x, y, z], each in its shortest form.
    static nlohmann::json Position(Vec3 position);
};

}  // namespace eng
