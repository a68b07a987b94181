#pragma once
// The preference store: integers and floats by string key, kept on disk.
//
// File: `<directory>/preferences.json`, where the directory is
// `$XDG_DATA_HOME/<app>` (an absolute XDG_DATA_HOME only; a relative one is
// ignored), else `~/.local/share/<app>` with the home from HOME or, when HOME is
// not set, from the password database; or the harness's `--data-dir DIR`. The file
// is one flat JSON object from key to number. Integers are written as JSON integers
// and floats always with a fraction or an exponent (`1.0`, never `1`).
//
// Writes are atomic: a temporary file with a fresh random name is created
// exclusively beside it (an existing file or a planted symlink is never opened),
// written, flushed and renamed over the old one, and the folder is synced, so a
// crash, a power cut or a full disk never leaves half a file. The application
// saves at the end of any frame in which a value changed (FrameHooks::endOfFrame
// calls SaveIfChanged), when it goes to the background, and when it quits with
// something left unsaved.
//
// One writer per folder: the store holds an advisory lock on
// `preferences.json.lock` for as long as it is open (taken at Open when the folder
// exists, else at the first save). A second copy of the game on the same folder
// reads the values, runs, and writes nothing, with one log line; so does a store
// whose file exists but cannot be read (nothing is ever saved over a file the game
// could not read). The writer removes the temporary files a killed writer left.
//
// Bad input never stops the game:
//   - a file that does not parse, is not an object, is larger than 1 MiB or nested
//     deeper than 64 levels is moved aside as `preferences.json.damaged-<timestamp>`
//     with one log line, and the store starts empty (every getter gives its default);
//   - a key whose value is no number that fits (a string, an array, an integer
//     outside 32 bits, a float outside the float range) is dropped with one log line
//     per key, every other key is kept, and a copy of the original file is kept as
//     `preferences.json.damaged-<timestamp>`;
//   - key names go into the log escaped (no control characters, no line breaks);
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

#include "engine/prefs/PreferenceFile.h"

namespace eng {

class PreferenceStore {
public:
    // The process-wide store the game reads and writes.
    static PreferenceStore& Instance();

    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The application's data folder `appName` as described above, or "" when there is
    // no home to put it in (never a folder relative to the working directory).
    static std::string DefaultDirectory(const std::string& appName);

    // Forgets the current values and loads `<directory>/preferences.json`. A missing
    // file is an empty store; a damaged one is moved aside (see above). The directory
    // is created on the first save, not here. An empty `directory` means there is
    // no data folder: the store lives in memory only, with one log line.
    void Open(const std::string& directory);
    // Detaches from the directory and forgets every value (memory only again).
    void Close();
    // The file that Save writes, or empty while the store lives in memory only.
    const std::string& FilePath() const { return path_; }

    bool HasKey(std::string_view key) const;
    // The integer under `key`, also from a whole float that fits (2.0 reads as 2);
    // `fallback` when the key is missing or holds a float with a fraction or out of
    // the 32-bit range.
    int GetInt(std::string_view key, int fallback = 0) const;
    // The float under `key`, also from an integer (1 reads as 1.0); `fallback` when
    // the key is missing.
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
    // False while saving is off for this run: the file exists but could not be read,
    // a damaged file could not be kept aside, another copy of the game holds the
    // folder, or there is no data folder. Save then writes nothing and returns true.
    bool CanSave() const { return !path_.empty() && noSaveReason_.empty(); }
    // Files written since Open (each is one write, one flush and one rename).
    int WriteCount() const { return writes_; }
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
    void LoadDocument(const std::string& text);
    void MoveAside(const std::string& reason);
    std::string KeepCopyAside(const std::string& text);
    std::string AsideName() const;
    void StopSaving(const std::string& reason);
    bool TakeFolder();

    std::string directory_;
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;
    std::string lastError_;     // the last failure logged, so a streak logs once
    std::string noSaveReason_;  // why this run saves nothing, or empty
    prefs::FolderLock lock_;    // held while this store is the folder's writer
    int writes_ = 0;
    std::function<void()> afterWrite_;
};

}  // namespace eng
