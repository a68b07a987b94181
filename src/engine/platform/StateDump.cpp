#include "engine/platform/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

std::map<std::string, StateDump::Provider>& Providers() {
    static std::map<std::string, StateDump::Provider> providers;
    return providers;
}

}  // namespace

void StateDump::Register(std::string key, Provider provider) {
    Providers()[std::move(key)] = std::move(provider);
}

void StateDump::Unregister(const std::string& key) {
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

    for (const auto& [key, provider] : Providers())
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
