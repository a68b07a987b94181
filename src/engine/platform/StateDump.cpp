#include "engine/platform/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// The providers are code shared by every game in the process (each one reads the
// current game's objects), so one table serves them all; games on other threads may
// register while one builds its dump, hence the lock.
std::map<std::string, StateDump::Provider>& Providers() {
    static std::map<std::string, StateDump::Provider> providers;
    return providers;
}

std::mutex& ProvidersLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

void StateDump::Register(std::string key, Provider provider) {
    std::lock_guard<std::mutex> hold(ProvidersLock());
    Providers()[std::move(key)] = std::move(provider);
}

void StateDump::Unregister(const std::string& key) {
    std::lock_guard<std::mutex> hold(ProvidersLock());
    Providers().erase(key);
}

nlohmann::json StateDump::Number(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no NaN or infinity
    char text[32];
    auto [end, ec] = eng::FloatToChars(text, text + sizeof text, value);
    (void)ec;
    *end = '\0';
    return std::strtod(text, nullptr);
}

nlohmann::json StateDump::Position(Vec3 p) {
    return nlohmann::json::array({Number(p.x), Number(p.y), Number(p.z)});
}

nlohmann::json StateDump::Build(const Scene& scene) {
    nlohmann::json dump = nlohmann::json::object();
    dump["frame"] = Time::FrameCount();
    // The clock is a double summed from float frame times; shown in float precision.
    dump["time"] = Number(float(Time::SinceLevelLoadPrecise()));

    nlohmann::json objects = nlohmann::json::array();
    for (const auto& o : scene.Objects()) {
        objects.push_back({
            {"name", o->Name()},
            {"tag", o->Tag()},
            {"active", o->ActiveInHierarchy()},
            {"position", Position(o->Position())},
            {"parent", o->Parent() ? nlohmann::json(o->Parent()->Name()) : nlohmann::json()},
        });
    }
    dump["objects"] = std::move(objects);
    dump["prefs"] = PreferenceStore::Instance().ToJson();

    std::map<std::string, Provider> providers;
    {
        std::lock_guard<std::mutex> hold(ProvidersLock());
        providers = Providers();
    }
    for (const auto& [key, provider] : providers)
        if (provider) dump[key] = provider();
    return dump;
}

bool StateDump::Write(const Scene& scene, const std::string& path) {
    std::string text = Build(scene).dump(2) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        Log::Error("StateDump: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace eng
