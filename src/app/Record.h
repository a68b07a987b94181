#pragma once
// Writes a session as a replay while it runs (the format is in Replay.h).
//
// The header goes out at the start; then the lines of each frame (the script verbs run
// before it, its frame time, the events that arrived in it, the songs that became ready
// in it) are gathered and written with one flush as the frame ends, so a crash or a kill
// leaves the file whole up to the last frame it finished. A recording that reaches its
// size cap stops there with a comment line, as a file cut short.
//
// The file is the player's own, as the preferences are (it carries a copy of them):
// made 0600. The saved game comes before the recording: one that would leave less than
// kDiskReserve free on its disk stops there (one log line), so a save still has room.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Replay.h"
#include "app/Script.h"
#include "engine/platform/PlatformEvent.h"

namespace app {

class Recorder {
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder();

    // Creates FILE and writes the header; false, with a log line, when it cannot.
    // `maxBytes` 0: no cap.
    bool Open(const std::string& path, const ReplayHeader& header, uint64_t maxBytes = 0);
    // The same into a file already open for writing (the recorder owns `fd` from here);
    // `path` names it in the log.
    bool Open(int fd, const std::string& path, const ReplayHeader& header, uint64_t maxBytes);
    // The same into memory (a run's own replay, sent once it ends): the text is Text()'s.
    bool OpenInMemory(const std::string& name, const ReplayHeader& header, uint64_t maxBytes);
    bool Recording() const { return file_ != nullptr; }
    // What a recording in memory holds, once it has ended ("" before, or for a file).
    std::string Text() const;
    // Whether it stopped short (its size cap): the file has no end line.
    bool Stopped() const { return stopped_; }

    // What a recording leaves free on its disk at least, bytes: room for the saved game.
    static constexpr uint64_t kDiskReserve = 4ull << 20;
    // The bytes free to this process on the disk of `fd`; tests put in their own.
    using FreeSpace = std::function<uint64_t(int fd)>;
    static void SetFreeSpace(FreeSpace probe);
    const std::string& Path() const { return path_; }

    // A script verb run before frame `frame` (only what a player does, IsReplayVerb:
    // outputs such as dump and screenshot are left out, a replay writes its own). The events it
    // delivers while it runs are part of the verb, not recorded apart.
    void Verb(int64_t frame, const ScriptLine& line);
    void BeginVerb() { inVerb_ = true; }
    void EndVerb() { inVerb_ = false; }
    void Frame(int64_t frame, float dt);
    void Event(int64_t frame, const eng::PlatformEvent& event);
    void Song(int64_t frame, int index);
    void WindowPlace(int64_t frame, const std::vector<int>& place);
    // The frame is over: its lines go to the file.
    void Flush();
    // The last line: frames run and the fingerprint of the end state; closes the file.
    void End(int64_t frames, uint64_t state);

    // Script verbs that only write outputs, or reach outside the game; they are not
    // recorded.
    static bool IsOutputVerb(const std::string& verb);

private:
    bool Begin(std::FILE* file, const std::string& path, const ReplayHeader& header,
               uint64_t maxBytes);
    void Line(const std::string& text);
    void Stop(const std::string& why);

    std::FILE* file_ = nullptr;
    bool regular_ = false;  // a file on a disk, whose free space is watched
    std::string path_;
    std::string pending_;
    uint64_t written_ = 0, maxBytes_ = 0;
    bool inVerb_ = false;
    bool stopped_ = false;
    char* memory_ = nullptr;  // a recording in memory, once closed
    size_t memorySize_ = 0;
    bool inMemory_ = false;
};

}  // namespace app
