/*
 * Keeps typed numbers in a sorted map and mirrors them to one JSON file. Open points the store at
 * a directory and fills the map through Load, which takes a file whole or leaves the map empty.
 * Setters and deletions touch only memory and raise changed_; Save lowers it and writes the text
 * that Serialize builds. FormatFloat and Load have to agree on how a float looks, since a value's
 * type is told from its text alone.
 */
#include "engine/platform/PreferenceStore.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/FloatChars.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "preferences.json";

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The shortest text that reads back as the same float.
std::string ShortestFloat(float value) {
    char text[32];
    auto [end, ec] = eng::FloatToChars(text, text + sizeof text, value);
    (void)ec;
    // The string is built from the range up to end, so no terminating zero is needed in the
    // buffer.
    return std::string(text, end);
}

}  // namespace

PreferenceStore& PreferenceStore::Instance() {
    static PreferenceStore store;
    return store;
}

std::string PreferenceStore::DefaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset; otherwise the path would turn relative to
    // the working directory.
    if (xdg && *xdg) return (fs::path(xdg) / "velkaro").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "velkaro").string();
    return "velkaro";
}

// Changes not yet saved are dropped, not written to the old path. Load never raises changed_, so
// opening a file does not by itself cause a save. The afterWrite_ hook stays installed.
void PreferenceStore::Open(const std::string& directory) {
    directory_ = directory;
    path_ = (fs::path(directory) / kFileName).string();
    values_.clear();
    changed_ = false;
    lastError_.clear();
    Load();
}

void PreferenceStore::Close() {
    directory_.clear();
    path_.clear();
    values_.clear();
    changed_ = false;
    lastError_.clear();
}

void PreferenceStore::Load() {
    std::error_code ec;
    // With an error code exists does not throw; a path that cannot be examined gives false and
    // also counts as nothing stored.
    if (!fs::exists(path_, ec)) return;  // a first start: nothing stored yet
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A stream may open a directory without complaint, hence the second test. An unreadable file
    // stays where it is, unlike a damaged one.
    if (!in || fs::is_directory(path_, ec)) {
        Log::Write("PreferenceStore: cannot read " + path_ + ": " + std::strerror(errno) +
                   "; starting from defaults");
        return;
    }

    nlohmann::json doc;
    try {
        // An empty file fails to parse too, so it is moved aside like any other broken text.
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        MoveAside(std::string("it does not parse (") + e.what() + ")");
        return;
    }
    if (!doc.is_object()) {
        MoveAside("it is not a JSON object");
        return;
    }

    // Entries collect here first and reach values_ only after the last one passes, so a bad entry
    // halfway leaves no partial settings.
    std::map<std::string, Value, std::less<>> loaded;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_number_integer()) {
            // Unsigned values are compared as uint64_t, because one above the int64_t range could
            // turn negative and seem to fit. 2147483647 passes, 2147483648 does not.
            bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                            : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                  v.get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                MoveAside("\"" + it.key() + "\" holds an integer out of the 32-bit range");
                return;
            }
            loaded[it.key()] = int(v.get<int64_t>());
        } else if (v.is_number_float()) {
            float f = float(v.get<double>());
            // The text may be a valid double yet too large for a float: 1e39 fails here, while
            // 1e38 is kept.
            if (!std::isfinite(f)) {
                MoveAside("\"" + it.key() + "\" holds a number out of the float range");
                return;
            }
            loaded[it.key()] = f;
        } else {
            MoveAside("\"" + it.key() + "\" holds " + v.type_name() + ", not a number");
            return;
        }
    }
    values_ = std::move(loaded);
}

void PreferenceStore::MoveAside(const std::string& reason) {
    std::string aside = path_ + ".damaged-" + Timestamp();
    std::error_code ec;
    // The timestamp only resolves seconds, and rename would replace an existing file. A second
    // damaged file within the same second therefore gets the suffix -2, the next -3.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path_ + ".damaged-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    // When the rename fails the damaged file keeps its name, and the next successful Save replaces
    // it.
    if (ec) {
        Log::Write("PreferenceStore: " + path_ + " is damaged: " + reason +
                   "; it could not be moved aside (" + ec.message() + "); starting from defaults");
    } else {
        Log::Write("PreferenceStore: " + path_ + " is damaged: " + reason + "; moved aside as " +
                   fs::path(aside).filename().string() + "; starting from defaults");
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Variant equality covers the type as well: setting int 1 over float 1.0 is a change, int
        // 1 over int 1 is not.
        if (it->second == Value(value)) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    changed_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Write("PreferenceStore: refused to store " + ShortestFloat(value) + " under \"" +
                   std::string(key) + "\"; the previous value is kept");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Compare bit patterns through the variant: 0.0 and -0.0 are different texts.
        const float* old = std::get_if<float>(&it->second);
        if (old && std::memcmp(old, &value, sizeof value) == 0) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    changed_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Removing an absent key leaves changed_ alone, so it causes no write.
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed_ = true;
}

std::string PreferenceStore::FormatFloat(float value) {
    std::string text = ShortestFloat(value);
    // 1.0f comes out as "1" and becomes "1.0"; "1e+20" stays as it is. Without the suffix Load
    // would read an int, and GetFloat would then return its fallback.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

std::string PreferenceStore::Serialize() const {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : values_) {
        // The separator goes before each entry, so no comma trails the last one. An empty store
        // gives "{}" and a newline.
        text += first ? "\n  " : ",\n  ";
        first = false;
        // Dumping the key as a JSON string adds the quotes and escapes any special characters
        // inside it.
        text += nlohmann::json(key).dump();
        text += ": ";
        if (const int* i = std::get_if<int>(&value))
            text += std::to_string(*i);
        else
            text += FormatFloat(std::get<float>(value));
    }
    text += first ? "}\n" : "\n}\n";
    return text;
}

nlohmann::json PreferenceStore::ToJson() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = *i;
        else  // through the shortest text, so 0.3f shows as 0.3 and not 0.30000001192...
            doc[key] = std::strtod(ShortestFloat(std::get<float>(value)).c_str(), nullptr);
    }
    return doc;
}

bool PreferenceStore::Save() {
    // Cleared before the write is tried, so a failing disk is not retried every frame. A change
    // made by the hook below raises it again and is kept for the next save.
    changed_ = false;
    if (path_.empty()) return true;

    std::string error;
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) {
        error = "cannot create the directory " + directory_ + ": " + ec.message();
    } else {
        // The temporary file shares the target's directory, because rename cannot move a file
        // across file systems.
        const std::string temp = path_ + ".tmp";
        const std::string text = Serialize();
        FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) {
            error = "cannot write " + temp + ": " + std::strerror(errno);
        } else {
            bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
            // Each call stands left of && ok so that it runs even after an earlier failure; the
            // file is always closed. fflush must precede fsync, which sees only what has left the
            // stdio buffer.
            ok = std::fflush(f) == 0 && ok;
            ok = ::fsync(::fileno(f)) == 0 && ok;
            int writeErrno = errno;
            ok = std::fclose(f) == 0 && ok;
            if (!ok) {
                error = "cannot write " + temp + ": " + std::strerror(writeErrno);
                std::remove(temp.c_str());
            } else if (std::rename(temp.c_str(), path_.c_str()) != 0) {
                // The message is built before remove, which may overwrite errno.
                error = "cannot replace " + path_ + ": " + std::strerror(errno);
                std::remove(temp.c_str());
            }
        }
    }

    if (error.empty()) {
        // Success ends the streak, so the same failure is logged again if it returns later. During
        // a streak only a different message gets a new line.
        lastError_.clear();
        if (afterWrite_) afterWrite_();
        return true;
    }
    if (error != lastError_)
        Log::Write("PreferenceStore: " + error + "; the settings are not saved, the game goes on");
    lastError_ = error;
    return false;
}

}  // namespace eng
