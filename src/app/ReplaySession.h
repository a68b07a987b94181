#pragma once
// What a Session does to record itself and to play a replay back, in the order the
// session meets it:
//
//   Prepare        after the options are read: --replay is read (a damaged file stops
//                  the run before anything is written) and its seed, window and game
//                  options take the place of the command line's
//   DataDirectory  a replay's preferences live in a scratch folder
//   StoreOpened    a replay's starting preferences go into the store; a recording
//                  notes the store's values as it found them
//   WrapPlatform   a replay's frame times and events come from the file
//   SceneBuilt     version and content checked against the replay; the recordings
//                  start (--record FILE, and for a windowed game the last games kept
//                  in the data folder, see below)
//   RunLine        each script or replay verb, recorded as it runs
//   BeginFrame / EndFrame   around each frame
//   Finish         the end line, and whether the replay ended as recorded
//
// Runs recorded alone (with online scores on, SetRunRecording): a Hardcore run or a daily
// run started from the menu is claimed (RankedRun.h), started before the next frame, and
// recorded into memory as a replay of its own (Replay.h, "a run's own replay"); when it ends
// with its game, the text goes to the run observer. A run left (a new game over it, the
// session closed) is dropped. Playing such a replay, its run starts before frame 2.
//
// The last games: every windowed session that is not itself a replay is recorded into
// `<data folder>/replays/last.replay`; the one before becomes last-1.replay and so on,
// the five newest kept, each cut at 16 MiB. `--replay last` plays last.replay.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Record.h"
#include "app/Replay.h"

namespace eng {
class Platform;
class PreferenceStore;
}  // namespace eng

namespace app {

class Harness;
struct Options;

class ReplaySession {
public:
    static constexpr int kLastKept = 5;
    static constexpr uint64_t kLastMaxBytes = 16ull << 20;

    // Null with `error` set ("FILE:LINE: reason") when the replay cannot be played.
    static std::unique_ptr<ReplaySession> Prepare(Options& options, const Script& script,
                                                  std::string& error);
    ~ReplaySession();

    bool Replaying() const { return replay_ != nullptr; }
    std::string DataDirectory(const std::string& directory);
    void StoreOpened(eng::PreferenceStore& store);
    std::unique_ptr<eng::Platform> WrapPlatform(std::unique_ptr<eng::Platform> platform);
    void SceneBuilt(Harness& harness, uint64_t seed);

    // The verbs a replay runs before frame `frames + 1`, then whether that frame exists.
    void RunReplayVerbs(Harness& harness);
    bool HasNextFrame() const;
    // Runs one verb; a recording writes it down first.
    void RunLine(Harness& harness, const ScriptLine& line);
    void BeginFrame(float dt);
    void EndFrame();
    int64_t Frames() const { return frames_; }
    void Finish();

    // Runs recorded alone when `wanted` says so as they start; call before SceneBuilt.
    void SetRunRecording(std::function<bool()> wanted) {
        runsWanted_ = std::move(wanted);
        runsOn_ = bool(runsWanted_);
    }
    struct RunStarted {
        bool daily = false;
        int64_t day = -1;  // a daily run's
    };
    struct RunEnded {
        bool daily = false;
        int64_t day = -1;
        int score = 0, level = 0;
        std::string replay;  // the run's own replay, ended
    };
    void SetRunObservers(std::function<void(const RunStarted&)> started,
                         std::function<void(const RunEnded&)> ended) {
        runStarted_ = std::move(started);
        runEnded_ = std::move(ended);
    }
    // Before each frame, after the script's lines: a claimed run starts (and a run's own
    // replay starts its run before frame 2).
    void BeforeFrame(Harness& harness);
    // The most a run's own replay holds: what the score service takes.
    static constexpr uint64_t kRunMaxBytes = 8ull << 20;

    // Where the last games are kept, in a data folder.
    static std::string LastDirectory(const std::string& dataDirectory);

private:
    ReplaySession() = default;
    void StartRecording(const std::string& path, uint64_t maxBytes);
    void BeginRun(bool daily);
    static void StartRun(bool daily, std::optional<uint64_t> seed);
    void EndRun();
    void ForEachRecorder(const std::function<void(Recorder&, int64_t frame)>& each);

    Options* options_ = nullptr;
    std::unique_ptr<ReplayFile> replay_;
    ReplayPlatform* platform_ = nullptr;  // owned by the session, while replaying
    std::vector<std::unique_ptr<Recorder>> recorders_;
    ReplayHeader header_;
    std::string scratch_;  // a replay's preference folder, removed at the end
    int64_t frames_ = 0;
    std::vector<int> windowPlace_;  // as last recorded
    // Runs recorded alone.
    bool runsOn_ = false;
    std::function<bool()> runsWanted_;
    uint64_t runContent_ = 0;      // ContentFingerprint of the scene as built
    std::optional<bool> claimed_;  // a run claimed, to start before the next frame: daily?
    std::unique_ptr<Recorder> run_;
    ReplayHeader runHeader_;
    int64_t runOffset_ = 0;  // session frame - run frame
    int64_t runGame_ = 0;    // GamesBegun of the run
    bool replayRunBegun_ = false;
    uint64_t runsBegun_ = 0;
    std::function<void(const RunStarted&)> runStarted_;
    std::function<void(const RunEnded&)> runEnded_;
};

}  // namespace app
