/*
 * Reads, checks and writes the player's online-score settings as a small JSON file, and makes the
 * values derived from the install secret. Load reads the file with a size cap, parses it and
 * passes it to Read, which applies the same CheckName and CheckServer rules that are offered to
 * callers. Save writes the fields without checking them, so a bad value set by a caller comes to
 * light only at the next Load. TurnOn draws the secret first, because the proposed call sign is
 * computed from it.
 */
#include "game/OnlineSettings.h"
#include "game/Sha256.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/input/TextInput.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/ui/TextScript.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxServerLength = 200;

std::string PathIn(const std::string& folder) {
    return (std::filesystem::path(folder) / OnlineSettings::FileName).string();
}

// Accepts lower-case digits only, the form RenewSecret writes; a secret in upper case makes the
// whole file count as damaged.
bool IsSecret(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Why the file's JSON is no settings, or "".
std::string Read(const nlohmann::json& j, OnlineSettings& out) {
    // A missing key keeps the value already in `out`, and unknown keys are ignored. Fields are
    // assigned before they are checked, so after an error `out` may be half filled and must be
    // dropped.
    if (!j.is_object()) return "not an object";
    if (j.contains("enabled")) {
        if (!j["enabled"].is_boolean()) return "\"enabled\" is not true or false";
        out.enabled = j["enabled"].get<bool>();
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) return "\"name\" is not text";
        out.name = j["name"].get<std::string>();
        // CheckName reports an empty name as a problem, but here empty means "not chosen yet" and
        // is let through.
        if (std::string bad = OnlineSettings::CheckName(out.name);
            !out.name.empty() && !bad.empty())
            return "\"name\": " + bad;
    }
    if (j.contains("server")) {
        if (!j["server"].is_string()) return "\"server\" is not text";
        out.server = j["server"].get<std::string>();
        if (std::string bad = OnlineSettings::CheckServer(out.server); !bad.empty())
            return "\"server\": " + bad;
    }
    if (j.contains("install")) {
        if (!j["install"].is_string() || !IsSecret(j["install"].get<std::string>()))
            return "\"install\" is not 64 hex digits";
        out.install = j["install"].get<std::string>();
    }
    // Checked last, because it needs both fields: a file that is on must carry its secret.
    if (out.enabled && out.install.empty()) return "on, without an install secret";
    return "";
}

}  // namespace

OnlineSettings OnlineSettings::Load(const std::string& folder) {
    OnlineSettings settings;
    if (folder.empty()) return settings;
    const std::string path = PathIn(folder);
    std::string text, error;
    switch (eng::prefs::ReadCapped(path, kMaxFileBytes, text, error)) {
        case eng::prefs::ReadResult::Missing:
            return settings;
        // The file could not be read, which says nothing about its content, so it stays where it
        // is instead of being moved aside.
        case eng::prefs::ReadResult::Failed:
            MultiExtender::Log("OnlineSettings: " + error + "; online scores stay off");
            return settings;
        case eng::prefs::ReadResult::TooLarge:
            error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
            break;
        case eng::prefs::ReadResult::Read: {
            // With exceptions turned off, bad JSON comes back as a discarded value, which is
            // tested before Read sees it.
            const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            error = j.is_discarded() ? "not JSON" : Read(j, settings);
            if (error.empty()) return settings;
            break;
        }
    }
    MultiExtender::Log("OnlineSettings: " + path + " is damaged (" + error + "); kept as " +
                       FileName + ".damaged, online scores stay off");
    std::error_code ec;
    std::filesystem::rename(path, path + ".damaged", ec);
    // A fresh object, since Read may have filled part of `settings` before it met the error.
    return OnlineSettings{};
}

bool OnlineSettings::Save(const std::string& folder, std::string& error) const {
    if (folder.empty()) {
        error = "no data folder";
        return false;
    }
    nlohmann::json j = {{"enabled", enabled}, {"server", server}};
    if (!name.empty()) j["name"] = name;
    // An empty secret must be left out: Read refuses an "install" that is not 64 digits, so
    // writing "" would make the next Load treat the file as damaged.
    if (!install.empty()) j["install"] = install;
    bool synced = true;
    const std::string path = PathIn(folder);
    // The store makes its folder only when it first saves; this may come first.
    std::error_code ec;
    // True only when the folder was made just now, so the permissions of an existing folder are
    // left alone.
    if (std::filesystem::create_directories(folder, ec))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    if (!eng::prefs::ReplaceAtomically(path, j.dump(2) + "\n", error, synced)) return false;
    ::chmod(path.c_str(), 0600);
    // Reached only after the new content is in place, so the hook never runs for a failed save.
    if (_afterSave) _afterSave(path);
    return true;
}

void OnlineSettings::RenewSecret() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    install.clear();
    // Each draw gives four bits, one hex digit, so 64 draws make a 256-bit secret.
    for (int i = 0; i < 64; ++i) install += kHex[device() & 15];
}

std::string OnlineSettings::InstallKeyOf(std::string_view secret) {
    // The hash is taken over the secret's hex text as it stands, not over the bytes it spells.
    return secret.empty() ? "" : Sha256Hex(secret).substr(0, 32);
}

void OnlineSettings::TurnOn() {
    if (install.empty()) RenewSecret();
    if (name.empty()) name = ProposeCallSign(install);
    enabled = true;
}

std::string OnlineSettings::ProposeCallSign(std::string_view secret) {
    static constexpr std::array<const char*, 16> kWords = {
        "Vega",  "Nova",   "Orion",  "Lynx",  "Comet",  "Raven",  "Atlas",   "Quasar",
        "Talon", "Falcon", "Pulsar", "Drake", "Sirius", "Zephyr", "Kestrel", "Nebula"};
    // FNV-1a, 64 bits. The low four bits choose the word and the bits from the eighth up give the
    // number: a hash ending in hex digit 3 picks "Lynx". Reordering or resizing the list changes
    // what an install is offered. The longest result, such as "Kestrel-07", has 10 characters and
    // fits the name limit.
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : secret) h = (h ^ c) * 0x100000001b3ull;
    char number[8];
    std::snprintf(number, sizeof number, "-%02d", int((h >> 8) % 100));
    return std::string(kWords[h % kWords.size()]) + number;
}

std::string OnlineSettings::CheckServer(std::string_view url) {
    if (url.size() > kMaxServerLength)
        return "longer than " + std::to_string(kMaxServerLength) + " characters";
    size_t hostAt = 0;
    if (url.rfind("https://", 0) == 0)
        hostAt = 8;
    else if (url.rfind("http://", 0) == 0)
        hostAt = 7;
    else
        return "not an http:// or https:// address";
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\\')
            return "holds a space, a control character, a quote, a backslash or non-ASCII";
    if (hostAt >= url.size() || url[hostAt] == '/' || url[hostAt] == ':' || url[hostAt] == '@')
        return "no host";
    if (url.find('@') != std::string_view::npos) return "holds a user name (@)";
    if (url.back() == '/') return "ends with a slash";
    return "";
}

namespace {

struct CodeRange {
    char32_t first, last;
};

// Characters a board would show as nothing or as something else: format characters
// (zero-width, direction marks, the BOM), other spaces than U+0020, fillers, variation
// selectors, tags and the private-use planes.
constexpr CodeRange kInvisible[] = {
    {0x00A0, 0x00A0},   {0x00AD, 0x00AD},    {0x034F, 0x034F},   {0x061C, 0x061C},
    {0x115F, 0x1160},   {0x1680, 0x1680},    {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x2000, 0x200F},   {0x2028, 0x202F},    {0x205F, 0x206F},   {0x3000, 0x3000},
    {0x3164, 0x3164},   {0xE000, 0xF8FF},    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
};

// Both ends of a range belong to it: U+200B falls in 0x2000 to 0x200F, while U+0020 is in none.
bool IsInvisible(char32_t c) {
    for (const CodeRange& r : kInvisible)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

}  // namespace

OnlineSettings::NameProblem OnlineSettings::NameProblemOf(std::string_view name) {
    if (name.empty()) return NameProblem::Empty;
    std::u32string chars;
    // The loop has no step of its own; NextCodePoint moves `at` past each character it decodes.
    for (size_t at = 0; at < name.size();) {
        char32_t c;
        if (!eng::NextCodePoint(name, at, c) || c < 0x20 || (c >= 0x7f && c < 0xa0))
            return NameProblem::NotText;
        // Tested before the push, so 16 characters pass and a valid 17th gives TooLong, whatever
        // follows it.
        if (chars.size() == MaxNameCharacters) return NameProblem::TooLong;
        chars.push_back(c);
    }
    for (char32_t c : chars)
        if (IsInvisible(c)) return NameProblem::Invisible;
    // At least one character was decoded by now, so front() and back() exist. Inner spaces are
    // allowed: "Red Fox" passes, "Red " does not.
    if (chars.front() == U' ' || chars.back() == U' ') return NameProblem::EdgeSpace;
    return NameProblem::None;
}

std::string OnlineSettings::CheckName(std::string_view name) {
    switch (NameProblemOf(name)) {
        case NameProblem::None:
            return "";
        case NameProblem::Empty:
            return "empty";
        case NameProblem::TooLong:
            return "longer than " + std::to_string(MaxNameCharacters) + " characters";
        case NameProblem::NotText:
            return "holds a control character or is not UTF-8";
        case NameProblem::Invisible:
            return "holds an invisible character";
        case NameProblem::EdgeSpace:
            return "a space at an end";
    }
    return "";
}
