#include "app/ReplaySession.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "app/OptionRegistry.h"
#include "app/Options.h"
#include "app/ScriptVerbs.h"
#include "app/Version.h"
#include "content/SongLoaderS.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/DailyRecord.h"
#include "game/GameS.h"
#include "game/RankedRun.h"
#include "ui/UIScript.h"

namespace fs = std::filesystem;

namespace app {
namespace {

std::string LastName(int age) {
    return age == 0 ? "last.replay" : "last-" + std::to_string(age) + ".replay";
}

std::string LastFile(const std::string& dataDirectory, int age) {
    return (fs::path(ReplaySession::LastDirectory(dataDirectory)) / LastName(age)).string();
}

// The desktop window's place as the store remembers it (x y width height fullscreen),
// or empty. The platform writes it there; the game never reads it, but it is part of
// the preferences a dump shows, so a replay keeps it as the recording had it.
std::vector<int> WindowPlaceNow() {
    const auto place = eng::WindowPlacement::Load(eng::PreferenceStore::Instance());
    if (!place) return {};
    return {place->rect.x, place->rect.y, place->rect.width, place->rect.height,
            place->fullscreen ? 1 : 0};
}

void SaveWindowPlace(const std::vector<int>& p) {
    if (p.size() != 5) return;
    eng::WindowPlacement::Save(eng::PreferenceStore::Instance(),
                               {{p[0], p[1], p[2], p[3]}, p[4] != 0});
}

// The folder of the last games, opened as a folder of its own: never through a
// symlink, so its rotation renames and deletes only what is in it. -1, with a log line,
// when it is not one.
int OpenLastDirectory(const std::string& dataDirectory) {
    const std::string folder = ReplaySession::LastDirectory(dataDirectory);
    std::error_code ec;
    fs::create_directories(dataDirectory, ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        eng::Log::Warn("record: cannot make " + folder + " (" + std::strerror(errno) +
                       "); this game is not kept");
        return -1;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        eng::Log::Warn("record: " + folder +
                       (errno == ELOOP || errno == ENOTDIR
                            ? " is not a folder of its own (a symlink or a file)"
                            : " cannot be opened (" + std::string(std::strerror(errno)) + ")") +
                       "; this game is not kept");
    return fd;
}

// What is at a name in the folder: nothing, a kept game (a file, or a symlink, which
// is moved or removed as itself), or something else that is not the game's to move.
enum class Slot { Empty, Kept, InTheWay };
Slot SlotAt(int folder, const std::string& name) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Slot::Empty : Slot::InTheWay;
    return S_ISREG(info.st_mode) || S_ISLNK(info.st_mode) ? Slot::Kept : Slot::InTheWay;
}

// Makes room for a new last game: last.replay becomes last-1.replay, and so on; the
// oldest beyond the kept number goes. Anything in the way (a folder where a kept game
// goes) keeps every game as it is, and the new one is not kept: nothing goes silently.
bool RotateLast(int folder, const std::string& folderName) {
    auto notKept = [&](const std::string& why) {
        eng::Log::Warn("record: " + why + "; this game is not kept, the kept ones stay");
        return false;
    };
    for (int age = 0; age < ReplaySession::kLastKept; ++age)
        if (SlotAt(folder, LastName(age)) == Slot::InTheWay)
            return notKept((fs::path(folderName) / LastName(age)).string() +
                           " is not a kept game (a folder?)");
    const std::string oldest = LastName(ReplaySession::kLastKept - 1);
    if (::unlinkat(folder, oldest.c_str(), 0) != 0 && errno != ENOENT)
        return notKept("cannot remove " + oldest + " (" + std::strerror(errno) + ")");
    for (int age = ReplaySession::kLastKept - 2; age >= 0; --age) {
        if (SlotAt(folder, LastName(age)) == Slot::Empty) continue;
        if (SlotAt(folder, LastName(age + 1)) != Slot::Empty ||
            ::renameat(folder, LastName(age).c_str(), folder, LastName(age + 1).c_str()) != 0)
            return notKept("cannot move " + LastName(age) + " to " + LastName(age + 1));
    }
    return true;
}

// The preference store's values as a replay's header holds them, with the session's day
// of the daily challenge, which the store never holds: a replay plays that day's run.
std::vector<ReplayHeader::Pref> PrefsOf(const eng::PreferenceStore& store) {
    std::vector<ReplayHeader::Pref> prefs;
    const nlohmann::json values = store.ToJson();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (value.is_number_integer())
            prefs.push_back({key, "int", std::to_string(value.get<int>())});
        else
            prefs.push_back({key, "float", ExactFloat(value.get<float>())});
    }
    prefs.push_back({DailyRecord::DayKey, "int", std::to_string(DailyRecord::SessionDay())});
    return prefs;
}

// A Hardcore run's own seed, below 2^53 so that it stays exact wherever it is read: drawn
// from the system, never from the game's sources (which it would move); a session given
// --seed makes the same ones in turn (SplitMix64 of the seed and the run's number), so a
// scripted session plays the same runs again.
uint64_t FreshRunSeed(const std::optional<uint64_t>& sessionSeed, uint64_t run) {
    uint64_t z;
    if (sessionSeed) {
        z = *sessionSeed + 0x9E3779B97F4A7C15ull * (run + 1);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
    } else {
        std::random_device device;
        z = (uint64_t(device()) << 32) | device();
    }
    return z & ((1ull << 53) - 1);
}

}  // namespace

std::string ReplaySession::LastDirectory(const std::string& dataDirectory) {
    return (fs::path(dataDirectory) / "replays").string();
}

std::unique_ptr<ReplaySession> ReplaySession::Prepare(Options& options, const Script& script,
                                                      std::string& error) {
    auto session = std::unique_ptr<ReplaySession>(new ReplaySession());
    session->options_ = &options;
    if (!options.Has("replay")) return session;

    std::string path = options.Value("replay");
    if (path == "last") {
        const std::string data = options.dataDir.empty()
                                     ? eng::PreferenceStore::DefaultDirectory("velkaro")
                                     : options.dataDir;
        path = LastFile(data, 0);
        if (!fs::exists(path)) {
            error = path + ": no game has been kept here yet";
            return nullptr;
        }
    }
    auto file = std::make_unique<ReplayFile>();
    if (!ReplayFile::Load(path, *file, error)) return nullptr;
    for (const ScriptLine& line : script.Lines())
        if (!Recorder::IsOutputVerb(line.verb)) {
            error = line.file + ":" + std::to_string(line.line) + ": " + line.verb +
                    ": a replay's script may only dump, take screenshots and quit";
            return nullptr;
        }
    // Nothing the run writes may be the replay it plays (also under another name).
    std::vector<std::pair<std::string, std::string>> outputs;
    for (const char* name : {"record", "dump", "log", "screenshot"})
        if (options.Has(name)) outputs.emplace_back("--" + std::string(name), options.Value(name));
    for (const ScriptLine& line : script.Lines())
        if (!line.args.empty() && (line.verb == "dump" || line.verb == "screenshot"))
            outputs.emplace_back(line.file + ":" + std::to_string(line.line) + ": " + line.verb,
                                 line.args[0]);
    for (const auto& [what, output] : outputs) {
        std::error_code ec;
        if (fs::equivalent(path, output, ec)) {
            error = what + " " + output + " is the replay being played (" + path +
                    "); it would be overwritten";
            return nullptr;
        }
    }

    // How the game went is the replay's: its seed, frame times and game options; how it
    // is shown (the window, --quiet, --log) is the viewer's.
    std::vector<std::pair<std::string, std::string>> given;
    for (auto& option : options.given) {
        if (IsRunOption(option.first)) {
            if (option.first == "seed" || option.first == "frame-time")
                eng::Log::Warn("replay: --" + option.first + " ignored; the replay's own holds");
            else
                given.push_back(option);
        } else {
            eng::Log::Warn("replay: --" + option.first +
                           " ignored; a replay plays with the options it was recorded with");
        }
    }
    options.given = std::move(given);
    for (const auto& [name, value] : file->options) {
        const OptionSpec* option = OptionRegistry::Find(name);
        if (option && option->parse)
            if (std::string bad = option->parse(value, options); !bad.empty()) {
                error = path + ": option --" + name + ": bad value '" + value + "': " + bad;
                return nullptr;
            }
        options.given.emplace_back(name, value);
    }
    options.seed = file->seed;
    if (!options.Has("window")) {
        options.windowWidth = file->windowWidth;
        options.windowHeight = file->windowHeight;
    }
    options.windowGiven = true;
    session->replay_ = std::move(file);
    return session;
}

ReplaySession::~ReplaySession() {
    if (runsOn_ || (replay_ && replay_->IsRun())) RankedRun::SetClaim({});
    content::SongLoaderS::SetReadyObserver({});
    content::SongLoaderS::SetReadySchedule({});
    if (!scratch_.empty()) {
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
}

std::string ReplaySession::DataDirectory(const std::string& directory) {
    if (!replay_) return directory;
    // A replay never writes the player's preferences: it plays on a folder of its own.
    std::string pattern = (fs::temp_directory_path() / "velkaro-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        eng::Log::Warn("replay: cannot make a scratch folder; the preferences stay in memory");
        return "";
    }
    scratch_ = pattern;
    return scratch_;
}

void ReplaySession::StoreOpened(eng::PreferenceStore& store) {
    if (replay_) {
        store.DeleteAll();
        for (const ReplayHeader::Pref& pref : replay_->prefs) {
            // Checked when the file was read; from_chars reads them whatever the locale.
            const char* begin = pref.value.data();
            const char* end = begin + pref.value.size();
            if (pref.type == "int") {
                int value = 0;
                std::from_chars(begin, end, value);
                if (pref.key == DailyRecord::DayKey)
                    DailyRecord::SetSessionDay(value);  // the session's, not the store's
                else
                    store.SetInt(pref.key, value);
            } else {
                float value = 0;
                eng::FloatFromChars(begin, end, value);
                store.SetFloat(pref.key, value);
            }
        }
    }
    // A daily run's own replay plays the day its run line names.
    if (replay_ && replay_->run == "daily") DailyRecord::SetSessionDay(replay_->runDay);
    header_.prefs = PrefsOf(store);
}

std::unique_ptr<eng::Platform> ReplaySession::WrapPlatform(
    std::unique_ptr<eng::Platform> platform) {
    if (!replay_) return platform;
    auto replay = std::make_unique<ReplayPlatform>(std::move(platform), *replay_);
    platform_ = replay.get();
    return replay;
}

void ReplaySession::SceneBuilt(Harness& harness, uint64_t seed) {
    const bool keepLast = !harness.IsHeadless() && !replay_;
    // The rest is for recordings and replays only: a plain run starts no slower.
    if (!replay_ && !keepLast && !options_->Has("record") && !runsOn_) return;
    // The store as the recorded run had it once its window opened.
    if (replay_) SaveWindowPlace(replay_->windowPlace);
    header_.version = Version();
    header_.content = StateFingerprint();
    header_.seed = seed;
    header_.windowWidth = replay_ ? replay_->windowWidth : options_->windowWidth;
    header_.windowHeight = replay_ ? replay_->windowHeight : options_->windowHeight;
    header_.screenWidth = eng::Screen::Width();
    header_.screenHeight = eng::Screen::Height();
    header_.dpi = eng::Screen::Dpi();
    for (const auto& option : options_->given)
        if (!IsRunOption(option.first)) header_.options.push_back(option);

    if (replay_) {
        const ReplayFile& r = *replay_;
        // What the file says goes to the terminal escaped.
        const std::string version = eng::prefs::EscapeForLog(r.version);
        eng::Log::Write("replay " + r.path + ": " + std::to_string(r.frames.size()) +
                        " frames, recorded by velkaro " + version + ", seed " +
                        std::to_string(r.seed));
        // A replay opens no browser, whatever it presses.
        eng::LinkOpener::SetOpener(nullptr);
        if (r.version != header_.version)
            eng::Log::Warn("replay " + r.path + ": recorded by velkaro " + version + ", this is " +
                           header_.version +
                           "; it plays on, but may go "
                           "otherwise than it went");
        if (r.content != (r.IsRun() ? ContentFingerprint() : header_.content))
            eng::Log::Warn("replay " + r.path +
                           ": the game's content differs from the "
                           "recording's (" +
                           Hex(r.content) + ", here " +
                           Hex(r.IsRun() ? ContentFingerprint() : header_.content) +
                           "); it plays on, but may go otherwise than it went");
        if (!r.cut.empty()) eng::Log::Warn("replay " + r.cut);
        // A run watched from the boards plays only as it went (RunWatchers.h).
        const bool watched = options_->Has("watch");
        if (watched && (r.version != header_.version || r.content != header_.content)) {
            eng::Log::Error("replay " + r.path +
                            ": a watched run must come from this version and content; not played");
            harness.SetExitCode(2);
            harness.RequestQuit();
        }
        for (int index : r.songsReady) content::SongLoaderS::MakeReady(index);
        content::SongLoaderS::SetReadySchedule([this] { return platform_->SongsNow(); });
        if (!harness.IsHeadless()) {
            // The window's own input stays away from the game; closing it ends the replay.
            eng::AppLifecycle* lifecycle = &harness.Lifecycle();
            platform_->Inner().SetEventFilter([lifecycle, watched](const eng::PlatformEvent& e) {
                using Kind = eng::PlatformEvent::Kind;
                if (e.kind == Kind::Close || (watched && e.kind == Kind::Back))
                    lifecycle->RequestQuit();
                return false;
            });
        }
    }
    for (int i = 0; i < content::SongLoaderS::SongCount(); ++i)
        if (content::SongLoaderS::IsReady(i)) header_.songsReady.push_back(i);
    header_.windowPlace = windowPlace_ = WindowPlaceNow();

    if (options_->Has("record")) StartRecording(options_->Value("record"), 0);
    if (keepLast) {
        const std::string data = options_->dataDir.empty()
                                     ? eng::PreferenceStore::DefaultDirectory("velkaro")
                                     : options_->dataDir;
        const int folder = OpenLastDirectory(data);
        if (folder >= 0 && RotateLast(folder, LastDirectory(data))) {
            const std::string path = LastFile(data, 0);
            const int fd = ::openat(folder, LastName(0).c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            auto recorder = std::make_unique<Recorder>();
            if (fd < 0)
                eng::Log::Warn("record: cannot write " + path + " (" + std::strerror(errno) +
                               "); this game is not kept");
            else if (recorder->Open(fd, path, header_, kLastMaxBytes))
                recorders_.push_back(std::move(recorder));
        }
        if (folder >= 0) ::close(folder);
    }
    if (runsOn_) {
        runContent_ = ContentFingerprint();
        RankedRun::SetClaim([this](bool daily) {
            // One at a time, and only while online scores are on; else it starts as ever.
            if (claimed_ || run_ || !runsWanted_()) return false;
            claimed_ = daily;
            return true;
        });
    }
    if (recorders_.empty() && !runsOn_) return;
    harness.GetPlatform().SetEventObserver([this](const eng::PlatformEvent& e) {
        ForEachRecorder([&e](Recorder& r, int64_t frame) { r.Event(frame, e); });
    });
    content::SongLoaderS::SetReadyObserver([this](int index) {
        ForEachRecorder([index](Recorder& r, int64_t frame) { r.Song(frame, index); });
    });
}

void ReplaySession::ForEachRecorder(const std::function<void(Recorder&, int64_t)>& each) {
    for (auto& r : recorders_) each(*r, frames_);
    if (run_) each(*run_, frames_ - runOffset_);
}

void ReplaySession::StartRun(bool daily, std::optional<uint64_t> seed) {
    GameS* game = GameS::Instance();
    UIScript* ui = UIScript::Instance();
    if (!game || !ui) return;
    if (seed) game->SetNextRunSeed(*seed);
    // What the pointer and the keys held in the menu is not the run's: it starts from none,
    // as a fresh replay of it does.
    eng::Input::Reset();
    ui->StartRankedRun(daily);
}

void ReplaySession::BeforeFrame(Harness& harness) {
    (void)harness;
    if (replay_ && replay_->IsRun() && frames_ == 1 && !replayRunBegun_) {
        replayRunBegun_ = true;
        const bool daily = replay_->run == "daily";
        StartRun(daily, daily ? std::nullopt : std::optional<uint64_t>(replay_->seed));
        return;
    }
    if (!claimed_) return;
    const bool daily = *claimed_;
    claimed_.reset();
    BeginRun(daily);
}

void ReplaySession::BeginRun(bool daily) {
    GameS* game = GameS::Instance();
    if (!game) return;
    runHeader_ = header_;
    runHeader_.content = runContent_;
    // The day is the run line's, and where it goes is no part of it (--server); any other
    // game option stays, and the service refuses it.
    runHeader_.options.clear();
    for (const auto& option : header_.options)
        if (option.first != "daily" && option.first != "server")
            runHeader_.options.push_back(option);
    // The preferences as they stand: the settings the game holds go to the store first.
    game->SaveSettings();
    runHeader_.prefs = PrefsOf(eng::PreferenceStore::Instance());
    runHeader_.screenWidth = eng::Screen::Width();
    runHeader_.screenHeight = eng::Screen::Height();
    runHeader_.dpi = eng::Screen::Dpi();
    runHeader_.songsReady.clear();
    for (int i = 0; i < content::SongLoaderS::SongCount(); ++i)
        if (content::SongLoaderS::IsReady(i)) runHeader_.songsReady.push_back(i);
    runHeader_.windowPlace = WindowPlaceNow();
    runHeader_.run = daily ? "daily" : "hardcore";
    runHeader_.runDay = daily ? DailyRecord::SessionDay() : -1;
    runHeader_.seed = daily ? DailyRecord::ChallengeOf(DailyRecord::SessionDay()).seed
                            : FreshRunSeed(options_->seed, runsBegun_++);
    auto recorder = std::make_unique<Recorder>();
    if (!recorder->OpenInMemory("the run's replay", runHeader_, kRunMaxBytes)) {
        StartRun(daily, std::nullopt);  // played all the same, unrecorded
        return;
    }
    // Its first frame is the menu's, as a fresh start's is; the run begins after it.
    recorder->Frame(1, 1.0f / 60.0f);
    recorder->Flush();
    run_ = std::move(recorder);
    runOffset_ = frames_ - 1;
    StartRun(daily, daily ? std::nullopt : std::optional<uint64_t>(runHeader_.seed));
    runGame_ = game->GamesBegun();
    if (runStarted_) runStarted_({daily, runHeader_.runDay});
}

void ReplaySession::EndRun() {
    GameS* game = GameS::Instance();
    if (!run_ || !game) return;
    const bool left = game->GamesBegun() != runGame_;
    if (!left && game->IsInGame) return;  // still playing
    std::unique_ptr<Recorder> run = std::move(run_);
    if (left) {
        eng::Log::Write("run: left for another game; it is not sent");
        return;
    }
    run->End(frames_ - runOffset_, RunFingerprint());
    if (run->Stopped()) {
        eng::Log::Warn("run: its replay reached the size the service takes; it is not sent");
        return;
    }
    RunEnded ended;
    ended.daily = runHeader_.run == "daily";
    ended.day = runHeader_.runDay;
    ended.score = game->Score();
    ended.level = game->Level();
    ended.replay = run->Text();
    if (runEnded_) runEnded_(ended);
}

void ReplaySession::StartRecording(const std::string& path, uint64_t maxBytes) {
    auto recorder = std::make_unique<Recorder>();
    if (recorder->Open(path, header_, maxBytes)) recorders_.push_back(std::move(recorder));
}

void ReplaySession::RunReplayVerbs(Harness& harness) {
    if (!replay_) return;
    for (const ScriptLine& line : platform_->NextVerbs()) {
        if (harness.Lifecycle().QuitRequested()) return;
        RunLine(harness, line);
    }
}

bool ReplaySession::HasNextFrame() const {
    return !replay_ || platform_->HasNextFrame();
}

void ReplaySession::RunLine(Harness& harness, const ScriptLine& line) {
    const ScriptVerbs::Verb* verb = ScriptVerbs::Find(line.verb);
    if (!verb) return;
    ForEachRecorder([&line](Recorder& r, int64_t frame) {
        r.Verb(frame + 1, line);
        r.BeginVerb();
    });
    harness.SetScriptLine(&line);
    verb->run(harness, line.args);
    harness.SetScriptLine(nullptr);
    ForEachRecorder([](Recorder& r, int64_t) { r.EndVerb(); });
}

void ReplaySession::BeginFrame(float dt) {
    ++frames_;
    ForEachRecorder([dt](Recorder& r, int64_t frame) { r.Frame(frame, dt); });
}

void ReplaySession::EndFrame() {
    if (replay_ && size_t(frames_) <= replay_->frames.size())
        SaveWindowPlace(replay_->frames[size_t(frames_ - 1)].windowPlace);
    if (recorders_.empty() && !run_) return;
    if (std::vector<int> place = WindowPlaceNow(); !place.empty() && place != windowPlace_) {
        ForEachRecorder([&place](Recorder& r, int64_t frame) { r.WindowPlace(frame, place); });
        windowPlace_ = std::move(place);
    }
    ForEachRecorder([](Recorder& r, int64_t) { r.Flush(); });
    EndRun();
}

void ReplaySession::Finish() {
    if (run_) {
        run_.reset();
        eng::Log::Write("run: the session closed before the run ended; it is not sent");
    }
    if (recorders_.empty() && !replay_) return;
    const uint64_t state = StateFingerprint();
    for (auto& r : recorders_) r->End(frames_, state);
    recorders_.clear();
    if (!replay_) return;
    const ReplayFile& r = *replay_;
    const uint64_t ended = EndFingerprint(r);
    if (!r.cut.empty())
        eng::Log::Warn("replay " + r.path + ": stopped at frame " + std::to_string(frames_) +
                       ", where the file is cut short");
    else if (frames_ != r.endFrames)
        eng::Log::Write("replay " + r.path + ": stopped at frame " + std::to_string(frames_) +
                        " of " + std::to_string(r.endFrames));
    else if (ended == r.endState)
        eng::Log::Write("replay " + r.path + ": ended at frame " + std::to_string(frames_) +
                        " in the state the recording ended in");
    else
        eng::Log::Warn("replay " + r.path + ": ended at frame " + std::to_string(frames_) +
                       " in a state other than the recording's (" + Hex(ended) + ", recorded " +
                       Hex(r.endState) + ")");
}

}  // namespace app
