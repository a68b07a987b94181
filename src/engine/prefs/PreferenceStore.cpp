/*
 * Keeps integers and floats by string key in memory and mirrors them to one JSON file. Open tries
 * for the folder's lock before Load reads the file, because a damaged file may have to be renamed
 * or copied, which is done only while saving is allowed. Setters and deletes touch the map alone
 * and raise changed_; Save turns the map into text and hands it to ReplaceAtomically. Once
 * noSaveReason_ is set, values can still be read and changed in memory, but Save returns true
 * without writing until Close clears the reason.
 */
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/Context.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "preferences.json";
// Far above any real file (a few hundred bytes, one level deep), far below what
// could hurt: reading and parsing stay within a few megabytes.
constexpr size_t kMaxFileBytes = 1024 * 1024;
constexpr int kMaxDepth = 64;

// Whether brackets outside strings nest deeper than `limit`.
bool NestingDepthExceeds(std::string_view text, int limit) {
    // A single pass with no allocation. Stray closing brackets may take the count below zero,
    // which does no harm: the parser rejects such text at the first of them.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string, and brackets inside a key or text are not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit itself is allowed: with 64, the 64th open bracket passes and the 65th
            // returns true.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Local time to the second, so two calls within one second give the same text; AsideName adds a
// number when that makes names collide.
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
    // Built from the pointer range, so the buffer needs no terminating null.
    return std::string(text, end);
}

}  // namespace

PreferenceStore& PreferenceStore::Instance() {
    return Context::Current().Get<PreferenceStore>();
}

PreferenceStore::PreferenceStore() = default;
PreferenceStore::~PreferenceStore() = default;

// Tries XDG_DATA_HOME, then HOME, then the password database, and takes only absolute paths. With
// HOME as /home/me and an appName of "game", the result is /home/me/.local/share/game.
std::string PreferenceStore::DefaultDirectory(const std::string& appName) {
    // Relative paths in these variables are invalid by the XDG rules: they would
    // put the data wherever the game happens to be started.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / appName).string();
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else {
        struct passwd entry {};
        struct passwd* found = nullptr;
        char buffer[4096];
        // getpwuid_r returns 0 with a null `found` when the user has no entry, so both are
        // checked. pw_dir points into `buffer`, so it is copied into `home` before the buffer goes
        // out of scope.
        if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
            found->pw_dir && found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty()) return "";
    return (fs::path(home) / ".local" / "share" / appName).string();
}

void PreferenceStore::Open(const std::string& directory) {
    // Drops the old lock, values and reasons first, so nothing from the previous folder leaks into
    // this one. Changes not yet saved are lost here.
    Close();
    writes_ = 0;
    if (directory.empty()) {
        Log::Warn(
            "PreferenceStore: there is no data folder (no HOME, and no home directory for this "
            "user); the settings live in memory only and are not saved");
        return;
    }
    directory_ = directory;
    path_ = (fs::path(directory) / kFileName).string();
    std::error_code ec;
    // Taken before Load, since Load may move the damaged file and must first know whether another
    // copy owns it. A folder that does not exist yet cannot hold a lock file; Save creates it and
    // takes the lock then.
    if (fs::is_directory(directory_, ec)) TakeFolder();
    Load();
}

// Does not save: a caller that wants pending changes kept must save first. The write count and the
// after-write hook survive.
void PreferenceStore::Close() {
    lock_.Release();
    directory_.clear();
    path_.clear();
    values_.clear();
    changed_ = false;
    lastError_.clear();
    noSaveReason_.clear();
}

void PreferenceStore::StopSaving(const std::string& reason) {
    // The first reason wins and is the only one logged here, so a store that lost the lock and
    // then cannot read the file either gives one line.
    if (!noSaveReason_.empty()) return;
    noSaveReason_ = reason;
    Log::Warn("PreferenceStore: " + reason + "; this run saves no settings");
}

bool PreferenceStore::TakeFolder() {
    // Save comes through here each time; a lock already held makes that free and skips the
    // cleanup.
    if (lock_.Held()) return true;
    std::string error;
    // The lock sits on a separate file because each save renames a new file over path_. A lock on
    // path_ itself would stay with the replaced file and no longer keep out a process that opens
    // the new one.
    switch (lock_.Acquire(path_ + ".lock", error)) {
        case prefs::FolderLock::Outcome::Held:
            // Only the writer cleans up, so no live writer loses its temporary file.
            prefs::RemoveStaleTempFiles(path_);
            return true;
        case prefs::FolderLock::Outcome::Unsupported:
            return true;  // a file system without locks: write as a lone copy would
        case prefs::FolderLock::Outcome::HeldElsewhere:
            StopSaving("another copy of the game is using " + prefs::EscapeForLog(directory_, 400));
            return false;
        case prefs::FolderLock::Outcome::Failed:
            break;
    }
    StopSaving(prefs::EscapeForLog(error, 400));
    return false;
}

void PreferenceStore::Load() {
    std::string text, error;
    switch (prefs::ReadCapped(path_, kMaxFileBytes, text, error)) {
        case prefs::ReadResult::Missing:
            return;  // a first start: nothing stored yet
        case prefs::ReadResult::Failed:
            // The best scores may be in there: never save over a file we could not read.
            StopSaving(prefs::EscapeForLog(error, 400) +
                       "; starting from defaults, and the file is left as it is");
            return;
        case prefs::ReadResult::TooLarge:
            MoveAside("it is larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB");
            return;
        case prefs::ReadResult::Read:
            break;
    }
    LoadDocument(text);
}

// Expects an empty values_, as Close leaves it. Loading does not raise changed_, so dropped keys
// stay in the file until some later change leads to a save.
void PreferenceStore::LoadDocument(const std::string& text) {
    // Checked before parsing: a parser builds every nested level in memory.
    if (NestingDepthExceeds(text, kMaxDepth)) {
        MoveAside("it is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        MoveAside(std::string("it does not parse (") + e.what() + ")");
        return;
    }
    if (!doc.is_object()) {
        MoveAside("it is not a JSON object");
        return;
    }

    std::vector<std::pair<std::string, std::string>> bad;  // key, what it holds
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_number_integer()) {
            // The parser holds non-negative integers as unsigned and negative ones as signed, so
            // each is compared in its own type before narrowing. 3000000000 exceeds 2147483647 and
            // is reported instead of wrapping to a negative int.
            bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                            : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                  v.get<int64_t>() <= std::numeric_limits<int>::max();
            if (fits)
                values_[it.key()] = int(v.get<int64_t>());
            else
                bad.emplace_back(it.key(), "an integer out of the 32-bit range");
        } else if (v.is_number_float()) {
            float f = float(v.get<double>());
            if (std::isfinite(f))
                values_[it.key()] = f;
            else
                bad.emplace_back(it.key(), "a number out of the float range");
        } else {
            const char* kind = v.is_null()      ? "null"
                               : v.is_boolean() ? "a boolean"
                               : v.is_string()  ? "a string"
                               : v.is_array()   ? "an array"
                                                : "an object";
            bad.emplace_back(it.key(), std::string(kind) + ", not a number");
        }
    }
    if (bad.empty()) return;

    // One copy is made before the loop, so every warning can name the same file. The name is empty
    // when saving is off or the copy failed, and the warning then leaves it out.
    const std::string copy = KeepCopyAside(text);
    for (const auto& [key, what] : bad)
        Log::Warn("PreferenceStore: \"" + prefs::EscapeForLog(key) + "\" in " + path_ + " holds " +
                  what + "; that key is reset to its default" +
                  (copy.empty() ? "" : " (the original file is kept as " + copy + ")"));
}

// Appends -2, -3 and so on until the name is free. symlink_status does not follow links, so even a
// dangling symlink counts as taken. A free name matters because the rename in MoveAside would
// replace an existing file.
std::string PreferenceStore::AsideName() const {
    const std::string base = path_ + ".damaged-" + Timestamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

void PreferenceStore::MoveAside(const std::string& reason) {
    const std::string damaged =
        "PreferenceStore: " + path_ + " is damaged: " + prefs::EscapeForLog(reason, 400);
    if (!CanSave()) {
        // Another copy of the game owns the folder; it decides what happens to the file.
        Log::Warn(damaged + "; starting from defaults, and the file is left as it is");
        return;
    }
    const std::string aside = AsideName();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Warn(damaged + "; it could not be moved aside (" + ec.message() +
                  "); starting from defaults");
        // Saving now would destroy the only copy.
        noSaveReason_ = "the damaged file could not be moved aside";
        return;
    }
    Log::Warn(damaged + "; moved aside as " + fs::path(aside).filename().string() +
              "; starting from defaults");
}

// Copies instead of renaming, as the remaining keys are still good and the file stays in place
// until the next save. Returns the bare file name for the log, or "" when no copy exists.
std::string PreferenceStore::KeepCopyAside(const std::string& text) {
    if (!CanSave()) return "";
    const std::string aside = AsideName();
    std::string error;
    if (!prefs::WriteNewFile(aside, text, error)) {
        // The next save would replace the only copy of the original.
        StopSaving("cannot keep a copy of " + path_ + " (" + prefs::EscapeForLog(error, 400) + ")");
        return "";
    }
    return fs::path(aside).filename().string();
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    // A whole float reads as that integer (a file edited by hand, or an older writer).
    const float f = std::get<float>(it->second);
    // The upper bound is exclusive because 2147483647 has no exact float, while 2147483648 does.
    // So 2.0 gives 2, -2147483648.0 passes, and 2.5 gives the fallback. The range test must come
    // before the cast, which is undefined for values that do not fit.
    if (std::isfinite(f) && f == std::trunc(f) && f >= -2147483648.0f && f < 2147483648.0f)
        return int(f);
    return fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    // Integers beyond 2^24 may be rounded: 16777217 reads as 16777216.0.
    return float(std::get<int>(it->second));
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Variant equality compares the type as well as the number, so setting 1 over a stored 1.0
        // counts as a change and the key becomes an integer. Setting an equal integer leaves the
        // flag alone and causes no write.
        if (it->second == Value(value)) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    changed_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warn("PreferenceStore: refused to store " + ShortestFloat(value) + " under \"" +
                  std::string(key) + "\"; the previous value is kept");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Compare bit patterns through the variant: 0.0 and -0.0 are different texts.
        const float* old = std::get_if<float>(&it->second);
        // `old` is null when the key holds an integer, which is then replaced by the float even if
        // the numbers are equal.
        if (old && std::memcmp(old, &value, sizeof value) == 0) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    changed_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a missing key changes nothing, so it must not trigger a write.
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
    // Without the suffix 2.0f would be written as 2 and come back as an integer on the next load.
    // Text such as 1e+20 already reads as a float and stays as it is.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

// The map iterates in key order, so equal contents give identical text. Each entry writes the
// separator before itself, which avoids a trailing comma; an empty store gives {} and a line
// break.
std::string PreferenceStore::Serialize() const {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : values_) {
        text += first ? "\n  " : ",\n  ";
        first = false;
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
    // Starts as an explicit object, so an empty store yields {} and not null.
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
    changed_ = false;
    if (!CanSave()) return true;

    std::string error;
    std::error_code ec;
    // Must come before TakeFolder: opening the lock file creates that file but not its parent
    // folders. An existing folder is no error.
    fs::create_directories(directory_, ec);
    if (ec) {
        error = "cannot create the directory " + directory_ + ": " + ec.message();
    } else if (!TakeFolder()) {
        return true;  // another copy writes this folder; logged once
    } else {
        bool folderSynced = true;
        if (prefs::ReplaceAtomically(path_, Serialize(), error, folderSynced)) {
            // Counted and announced even when the folder sync failed, because by then the new file
            // is already in place under its name.
            ++writes_;
            if (afterWrite_) afterWrite_();
            if (folderSynced) {
                // Forgetting the last message lets the same failure be logged again if it returns
                // after a good save.
                lastError_.clear();
                return true;
            }
            // The file is whole; only the folder's entry may not be on the disk yet.
            if (error != lastError_) Log::Warn("PreferenceStore: " + error);
            lastError_ = error;
            return true;
        }
    }

    if (error != lastError_)
        Log::Warn("PreferenceStore: " + error + "; the settings are not saved, the game goes on");
    lastError_ = error;
    return false;
}

}  // namespace eng
