#pragma once
// The file operations under the preference store, each safe with a shared or
// hostile data folder (POSIX).
//
//   - Reading is capped: a file larger than the cap is reported as too large
//     without being read whole, and a FIFO or device planted at the name never
//     blocks the reader.
//   - Writing replaces a file atomically: the text goes into a fresh temporary file
//     created exclusively beside it (a random name, O_CREAT|O_EXCL, so an existing
//     file or a planted symlink is never opened), is flushed to the disk, renamed
//     over the target, and the folder is synced so that the rename survives a
//     power cut.
//   - A lock file held for the run lets one process be the folder's writer.
//
// Every failure is returned as text that already names the file and the reason
// (errno read straight after the call that failed).

#include <cstddef>
#include <string>
#include <string_view>

namespace eng::prefs {

enum class ReadResult {
    Read,      // `text` holds the whole file
    Missing,   // no such file (nor folder): nothing stored yet
    TooLarge,  // larger than the cap; `text` is empty
    Failed,    // exists but cannot be read (permissions, not a regular file, I/O error)
};

// Reads `path` whole when it holds at most `maxBytes`. `error` tells why on Failed.
ReadResult ReadCapped(const std::string& path, size_t maxBytes, std::string& text,
                      std::string& error);

// Replaces `path` with `text` as described above; temporary files are named
// `<path>.tmp-XXXXXX`. False with `error` set when the file could not be written (the
// previous file is then untouched and no temporary file is left).
// `folderSynced` is false when the data reached the file but the folder could not be
// synced (`error` says why).
bool ReplaceAtomically(const std::string& path, std::string_view text, std::string& error,
                       bool& folderSynced);

// Writes `text` to a new file at `path`, never replacing or following anything there.
bool WriteNewFile(const std::string& path, std::string_view text, std::string& error);

// The prefix of the temporary files that ReplaceAtomically makes for `path`.
std::string TempPrefix(const std::string& path);

// Removes the temporary files a killed writer left beside `path`. Only the folder's
// writer (the holder of the lock) may call it.
void RemoveStaleTempFiles(const std::string& path);

// An advisory lock on `lockPath`, created when missing (never through a symlink).
class FolderLock {
public:
    enum class Outcome { Held, HeldElsewhere, Unsupported, Failed };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting. Unsupported: the file system has no locks (the
    // caller may go on without one). Failed: the lock file cannot be opened (`error`).
    Outcome Acquire(const std::string& lockPath, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// `text` fit for one log line: printable ASCII stays, a quote and a backslash are
// escaped, every other byte (control characters, escape codes, line breaks, bytes
// above 0x7e) becomes \xNN, and more than `maxChars` input bytes end in "...".
std::string EscapeForLog(std::string_view text, size_t maxChars = 80);

}  // namespace eng::prefs
