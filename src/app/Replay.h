#pragma once
// Replays: a played session as text, and its playback.
//
// The file is written as the game goes (Recorder, Record.h), one line a thing, so it
// reads and diffs as text and a killed run leaves a file good up to its last frame:
//
//     velkaro-replay 1
//     version 0.1.0
//     content 9c1f0e4b7d2a6e55          the scene as built, before the first frame
//     seed 1234
//     window 540 960                    --window
//     screen 540 960 160                the play area and its dpi at the start
//     option start relax                a game option of the run (--start relax)
//     songs-ready                       the songs already made at the start (indices)
//     run daily 2027-01-04              a run's own replay: the run it holds (below)
//     window-place 147 50 506 900 0     the desktop window's remembered place (x y width
//                                       height fullscreen), kept among the preferences
//     pref MusicVolume float 0.3        the preference store as the run found it
//     pref Language int 1
//     1 frame 0.016666668               frame 1 begins with this frame time
//     1 event pointer-down 270 700      an event that arrived in frame 1 (play-area
//                                       pixels, origin bottom left, as Input has them)
//     1 event text Nova\x2049           text the player typed (one word: space, '#', '"',
//                                       '\\' and control bytes as \xHH; "" is empty)
//     1 event composition 1 ни          text an input method is composing, its cursor
//     1 song-ready 2                    song 2 became ready during frame 1
//     1 window-place 150 50 506 900 0   the window moved or changed size in frame 1
//     2 do pause                        a script verb, run before frame 2
//     2 frame 0.016949153
//     end 2 5f3a0c2e9b7d1e44            the frames run and the end state's fingerprint
//
// Frame times and coordinates are written in their shortest exact form, so a replay
// meets the same numbers. A file without its `end` line (a crash, a kill) plays up
// to its last whole frame and says where it stopped.
//
// Playback (`--replay FILE`, or `--replay last`): the seed, the screen, the frame
// times, the game options and the starting preferences are the replay's; the
// preferences live in a scratch folder, so a replay never writes the player's own.
// Headless it runs as fast as it can; with a window it keeps the recorded pace and
// plays the sounds, and the window's own events (but closing it) do not reach the game.
// How it is shown (the window's size, --quiet, --log, screenshots) is the viewer's.
//
// A replay is untrusted input (a downloaded run, a file sent to a score service): it
// holds only what a player does (IsReplayVerb), never a verb that writes a file, quits
// or reaches outside the game, and the reader keeps within ReplayLimits.
//
// A run's own replay (`run hardcore`, or `run daily DATE`): a Hardcore or daily run
// recorded alone, as it is sent to the score service. It begins where the run begins,
// with the preferences as they then stood and the run's seed (a daily run's is the day's),
// and plays its first frame in the main menu; the run starts before the second frame, as
// if from the menu, and the file ends on the frame the run ends. Its `content` is
// ContentFingerprint (the scene as built, whatever the preferences) and its end state
// RunFingerprint (the run's own state: the game, the ship, the boss), so the run comes
// out the same from a fresh start as in the session that played it after other games.
// Older files have no `run` line and play as whole sessions.
//
// As a library (a score service checking a submitted run): ReplayFile::Parse reads a
// replay from text within the limits, or says "FILE:LINE: what is wrong"; what it holds
// is all in the ReplayFile: the header, then per frame its verbs (run before it), its
// frame time, its events, its songs and its window place, and the verbs after the last
// frame in `trailing`.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Script.h"
#include "engine/platform/Platform.h"

namespace app {

struct ReplayFrame {
    float dt = 0;
    std::vector<ScriptLine> verbs;  // run before the frame, in order
    std::vector<eng::PlatformEvent> events;
    std::vector<int> songs;        // became ready in the frame
    std::vector<int> windowPlace;  // the window's place as the frame left it, if it moved
};

// How a recorded run began: everything a replay needs before its first frame.
struct ReplayHeader {
    std::string version;
    uint64_t content = 0;
    uint64_t seed = 0;
    int windowWidth = 540, windowHeight = 960;
    int screenWidth = 540, screenHeight = 960;
    float dpi = 160;
    std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for a flag)
    // Key, and the value as text with its type: ("Language", "int", "1").
    struct Pref {
        std::string key, type, value;
    };
    std::vector<Pref> prefs;
    std::vector<int> songsReady;  // made already when the recorded run started
    // The desktop window's remembered place (x y width height fullscreen) as the run
    // began; empty when none. The platform keeps it in the preference store.
    std::vector<int> windowPlace;
    // A run's own replay: "hardcore" or "daily" (with the day, from 1970-01-01); "" for a
    // whole session.
    std::string run;
    int64_t runDay = -1;
    bool IsRun() const { return !run.empty(); }
};

// What the reader accepts at most; beyond any of them a replay is refused.
struct ReplayLimits {
    uint64_t maxBytes = 16ull << 20;  // the whole file: what the recorder keeps at most
    size_t maxLineBytes = 4096;       // one line
    size_t maxEntries = 1u << 20;     // frames, events, verbs, songs and window places
};

struct ReplayFile : ReplayHeader {
    static constexpr int kFormat = 1;

    std::string path;
    // frames[k] is frame k + 1. The verbs after the last frame (an `end` frame with no
    // frame line) are in `trailing`.
    std::vector<ReplayFrame> frames;
    std::vector<ScriptLine> trailing;
    bool ended = false;  // the `end` line was there
    int64_t endFrames = 0;
    uint64_t endState = 0;
    std::string cut;  // why the file stops early, when it does: "FILE:LINE: ..."

    // Reads a replay. A damaged line gives false and "FILE:LINE: what is wrong"; a file
    // cut short (no `end` line) is good, with `cut` saying where it stops. Load reads
    // only a regular file, and none beyond the limits.
    static bool Load(const std::string& path, ReplayFile& out, std::string& error,
                     const ReplayLimits& limits = {});
    static bool Parse(std::string_view text, const std::string& path, ReplayFile& out,
                      std::string& error, const ReplayLimits& limits = {});
};

// The verbs a replay may hold: what a player does (start, pause, keys, presses...).
// Those that write files, quit or reach outside the game (dump, screenshot, quit) are
// the viewer's, never the file's.
bool IsReplayVerb(std::string_view verb);

// The text of one event ("pointer-down 270 700"), and back from the words after `event`.
std::string FormatEvent(const eng::PlatformEvent& event);
bool ParseEvent(const std::vector<std::string>& words, eng::PlatformEvent& out, std::string& error);
// Typed text as one word of a replay or script line, and back: space, '#', '"', '\\' and
// control bytes as \xHH, the empty text as "". Unescape is false for a word that is not
// such a form.
std::string EscapeText(std::string_view text);
bool UnescapeText(std::string_view word, std::string& out);
// `text` followed by each number after a space ("songs-ready 0 3").
std::string WithNumbers(std::string text, const std::vector<int>& numbers);
// "window-place X Y WIDTH HEIGHT F".
std::string FormatPlace(const std::vector<int>& place);
// Shortest text that reads back as exactly `value`.
std::string ExactFloat(float value);
// A 64-bit fingerprint of the state dump as it is now (FNV-1a of its text), and as text.
uint64_t StateFingerprint();
// The same over the dump without the preferences: a run's own replay names the scene as
// built with it (the preferences are the run's, in its header).
uint64_t ContentFingerprint();
// The run's own state: the game, the ship and the boss as the dump has them (not the
// menus, the background, the music or the clock, which a session's earlier games move).
uint64_t RunFingerprint();
// The fingerprint a replay's `end` line holds: RunFingerprint for a run's own replay.
uint64_t EndFingerprint(const ReplayHeader& header);
std::string Hex(uint64_t value);

// The options a replay keeps from its own command line (how to run: where the output
// goes, for how long, how it is shown); every other option given to a recorded run is a
// game option and is recorded, and a replay takes those from its file.
bool IsRunOption(std::string_view name);
// Of those, the ones that only change how a run is shown (--quiet): older recordings
// hold some as options, and a reader passes over them.
bool IsPresentationOption(std::string_view name);

// The platform during playback: the recorded frame times and events, frame by frame,
// over the real backend (a window to watch, or headless).
class ReplayPlatform : public eng::Platform {
public:
    ReplayPlatform(std::unique_ptr<eng::Platform> inner, const ReplayFile& file);

    void PollEvents(eng::AppLifecycle& lifecycle) override;
    float NextFrameTime() override;
    bool IsHeadless() const override { return inner_->IsHeadless(); }

    eng::Platform& Inner() { return *inner_; }
    // Frames begun so far, and whether the file has another.
    int64_t Frame() const { return frame_; }
    bool HasNextFrame() const { return size_t(frame_) < file_.frames.size(); }
    // The verbs to run before the next frame.
    const std::vector<ScriptLine>& NextVerbs() const;
    // The songs that became ready in the current frame.
    std::vector<int> SongsNow() const;

private:
    std::unique_ptr<eng::Platform> inner_;
    const ReplayFile& file_;
    int64_t frame_ = 0;
    int screenWidth_, screenHeight_;
    float dpi_;
    double paceStart_ = -1;  // the wall clock of frame 1, windowed
    double paced_ = 0;       // the recorded time since then
};

void RegisterReplayHarness();

}  // namespace app
