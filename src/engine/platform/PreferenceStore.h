#pragma once
// The preference store: integers and floats by string key, kept on disk.
//
// File: `<directory>/preferences.json`, where the directory is
// `$XDG_DATA_HOME/velkaro`, else `~/.local/share/velkaro`, or the harness's
// `--data-dir DIR`. The file is one flat JSON object from key to number. Integers
// are written as JSON integers and floats always with a fraction or an exponent
// (`1.0`, never `1`); that is how a reader tells the two types apart.
//
// Writes are atomic: a temporary file beside it is written, flushed and renamed
// over the old one, so a crash or a full disk never leaves half a file. The
// application saves at the end of any frame in which a value changed
// (FrameHooks::endOfFrame calls SaveIfChanged), and when it goes to the
// background or quits.
//
// Bad input never stops the game:
//   - a file that does not parse, or holds anything but 32-bit integers and
//     finite floats, is moved aside as `preferences.json.damaged-<timestamp>`
//     with one log line, and the store starts empty (every getter gives its default);
//   - a directory that cannot be written gets a log line; the game goes on and
//     the previous file stays whole.
//
// Main thread only. Until Open is called the store lives in memory only and
// Save writes nothing (tests rely on this).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class PreferenceStore {
public:
    // The process-wide store the game reads and writes.
    static PreferenceStore& Instance();

    // `$XDG_DATA_HOME/velkaro`, else `$HOME/.local/share/velkaro` (or "velkaro"
    // in the working directory when neither variable is set).
    static std::string DefaultDirectory();

    // Forgets the current values and loads `<directory>/preferences.json`. A missing
    // file is an empty store; a damaged one is moved aside (see above). The directory
    // is created on the first save, not here.
    void Open(const std::string& directory);
    // Detaches from the directory and forgets every value (memory only again).
    void Close();
    // The file that Save writes, or empty while the store lives in memory only.
    const std::string& FilePath() const { return path_; }

    bool HasKey(std::string_view key) const;
    // The integer under `key`; `fallback` when the key is missing or holds a float.
    int GetInt(std::string_view key, int fallback = 0) const;
    // The float under `key`; `fallback` when the key is missing or holds an integer.
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    // Stores the value under `key`, replacing a value of either type.
    void SetInt(std::string_view key, int value);
    // JSON has no NaN or infinity: a non-finite value is refused with a log line
    // and the previous value is kept, so the file can never become unreadable.
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    // Removes every key (tests; "reset the game").
    void DeleteAll();

    // A value was set or removed since the last save.
    bool Changed() const { return changed_; }
    // Writes the file now. Returns true when it was written (or there is no
    // directory to write to); false after a failure, which is logged once per run
    // of failures. A failure clears the change flag: the next change, the next
    // background or the quit tries again.
    bool Save();
    // Save, only when something changed since the last save.
    bool SaveIfChanged() { return changed_ ? Save() : true; }
    // Called after each write of the file that succeeded (the browser build copies the
    // folder into the page's persistent storage then). Empty to remove it.
    void SetAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

    // The values as the file holds them: a JSON object of integers and floats.
    nlohmann::json ToJson() const;
    // The text of the file: one key per line, sorted, floats with a fraction.
    std::string Serialize() const;
    // A float in its shortest round-trip form, always with a fraction or an
    // exponent ("0.3", "1.0", "1e+20").
    static std::string FormatFloat(float value);

private:
    using Value = std::variant<int, float>;

    void Load();
    void MoveAside(const std::string& reason);

    std::string directory_;
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;
    std::string lastError_;  // the last failure logged, so a streak logs once
    std::function<void()> afterWrite_;
};

}  // namespace eng
