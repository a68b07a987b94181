#include "app/ReplaySession.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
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
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceFile.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/WindowPlacement.h"
#include "game/DailyRecord.h"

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
    header_.prefs.clear();
    const nlohmann::json values = store.ToJson();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (value.is_number_integer())
            header_.prefs.push_back({key, "int", std::to_string(value.get<int>())});
        else
            header_.prefs.push_back({key, "float", ExactFloat(value.get<float>())});
    }
    // The session's day of the daily challenge, which the store never holds: a replay plays
    // that day's run.
    header_.prefs.push_back(
        {DailyRecord::DayKey, "int", std::to_string(DailyRecord::SessionDay())});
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
    if (!replay_ && !keepLast && !options_->Has("record")) return;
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
        if (r.content != header_.content)
            eng::Log::Warn("replay " + r.path +
                           ": the game's content differs from the "
                           "recording's (" +
                           Hex(r.content) + ", here " + Hex(header_.content) +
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
    if (recorders_.empty()) return;
    harness.GetPlatform().SetEventObserver([this](const eng::PlatformEvent& e) {
        for (auto& r : recorders_) r->Event(frames_, e);
    });
    content::SongLoaderS::SetReadyObserver([this](int index) {
        for (auto& r : recorders_) r->Song(frames_, index);
    });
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
    for (auto& r : recorders_) {
        r->Verb(frames_ + 1, line);
        r->BeginVerb();
    }
    harness.SetScriptLine(&line);
    verb->run(harness, line.args);
    harness.SetScriptLine(nullptr);
    for (auto& r : recorders_) r->EndVerb();
}

void ReplaySession::BeginFrame(float dt) {
    ++frames_;
    for (auto& r : recorders_) r->Frame(frames_, dt);
}

void ReplaySession::EndFrame() {
    if (replay_ && size_t(frames_) <= replay_->frames.size())
        SaveWindowPlace(replay_->frames[size_t(frames_ - 1)].windowPlace);
    if (recorders_.empty()) return;
    if (std::vector<int> place = WindowPlaceNow(); !place.empty() && place != windowPlace_) {
        for (auto& r : recorders_) r->WindowPlace(frames_, place);
        windowPlace_ = std::move(place);
    }
    for (auto& r : recorders_) r->Flush();
}

void ReplaySession::Finish() {
    if (recorders_.empty() && !replay_) return;
    const uint64_t state = StateFingerprint();
    for (auto& r : recorders_) r->End(frames_, state);
    recorders_.clear();
    if (!replay_) return;
    const ReplayFile& r = *replay_;
    if (!r.cut.empty())
        eng::Log::Warn("replay " + r.path + ": stopped at frame " + std::to_string(frames_) +
                       ", where the file is cut short");
    else if (frames_ != r.endFrames)
        eng::Log::Write("replay " + r.path + ": stopped at frame " + std::to_string(frames_) +
                        " of " + std::to_string(r.endFrames));
    else if (state == r.endState)
        eng::Log::Write("replay " + r.path + ": ended at frame " + std::to_string(frames_) +
                        " in the state the recording ended in");
    else
        eng::Log::Warn("replay " + r.path + ": ended at frame " + std::to_string(frames_) +
                       " in a state other than the recording's (" + Hex(state) + ", recorded " +
                       Hex(r.endState) + ")");
}

}  // namespace app
