#include "app/Replay.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/OptionRegistry.h"
#include "app/ScriptVerbs.h"
#include "engine/core/FloatChars.h"
#include "engine/platform/Input.h"
#include "engine/platform/StateDump.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

using Kind = eng::PlatformEvent::Kind;

template <class T>
bool Number(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = eng::NumberFromChars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

bool HexNumber(const std::string& text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool IsTouch(Kind kind) {
    return kind == Kind::TouchDown || kind == Kind::TouchMove || kind == Kind::TouchUp;
}

bool IsPointer(Kind kind) {
    return kind == Kind::PointerDown || kind == Kind::PointerMove || kind == Kind::PointerUp;
}

// "window-place X Y WIDTH HEIGHT 0|1", the key word first.
bool ParsePlace(const std::vector<std::string>& w, std::vector<int>& out) {
    std::vector<int> place(5);
    if (w.size() != 6) return false;
    for (size_t i = 0; i < 5; ++i)
        if (!Number(w[i + 1], place[i])) return false;
    if (place[2] < 1 || place[3] < 1 || (place[4] != 0 && place[4] != 1)) return false;
    out = std::move(place);
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

std::string WithNumbers(std::string text, const std::vector<int>& numbers) {
    for (int v : numbers) text.append(1, ' ').append(std::to_string(v));
    return text;
}

std::string FormatPlace(const std::vector<int>& place) {
    return WithNumbers("window-place", place);
}

std::string ExactFloat(float value) {
    char buf[32];
    auto [end, ec] = eng::FloatToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string Hex(uint64_t value) {
    char buf[17];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, 16);
    return std::string(buf, ec == std::errc() ? end : buf);
}

uint64_t StateFingerprint() {
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return 0;
    const std::string text = eng::StateDump::Build(*scene).dump();
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

bool IsRunOption(std::string_view name) {
    static constexpr std::string_view kRun[] = {
        "headless", "seed",   "data-dir",   "frame-time",  "frames", "seconds",
        "script",   "dump",   "log",        "window",      "help",   "version",
        "record",   "replay", "screenshot", "export-audio"};
    for (std::string_view run : kRun)
        if (run == name) return true;
    return false;
}

std::string FormatEvent(const eng::PlatformEvent& e) {
    std::string text = eng::PlatformEvent::KindName(e.kind);
    if (IsPointer(e.kind)) {
        text += " " + ExactFloat(e.x) + " " + ExactFloat(e.y);
    } else if (IsTouch(e.kind)) {
        text += " " + std::to_string(e.id) + " " + ExactFloat(e.x) + " " + ExactFloat(e.y);
    } else if (e.kind == Kind::ScreenSize) {
        text += " " + std::to_string(e.width) + " " + std::to_string(e.height) + " " +
                ExactFloat(e.dpi);
    }
    return text;
}

bool ParseEvent(const std::vector<std::string>& w, eng::PlatformEvent& out, std::string& error) {
    Kind kind;
    if (w.empty() || !eng::PlatformEvent::KindFromName(w[0], kind)) {
        error = "unknown event '" + (w.empty() ? std::string() : w[0]) + "'";
        return false;
    }
    float x = 0, y = 0;
    if (IsPointer(kind)) {
        if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y)) {
            error = "expected '" + w[0] + " X Y'";
            return false;
        }
        out = eng::PlatformEvent::Pointer(kind, x, y);
    } else if (IsTouch(kind)) {
        int64_t id;
        if (w.size() != 4 || !Number(w[1], id) || !Number(w[2], x) || !Number(w[3], y)) {
            error = "expected '" + w[0] + " FINGER X Y'";
            return false;
        }
        out = eng::PlatformEvent::Touch(kind, id, x, y);
    } else if (kind == Kind::ScreenSize) {
        int width, height;
        float dpi;
        if (w.size() != 4 || !Number(w[1], width) || !Number(w[2], height) || !Number(w[3], dpi) ||
            width < 1 || height < 1 || !(dpi > 0)) {
            error = "expected 'screen-size WIDTH HEIGHT DPI'";
            return false;
        }
        out = eng::PlatformEvent::Screen(width, height, dpi);
    } else {
        if (w.size() != 1) {
            error = "'" + w[0] + "' takes nothing more";
            return false;
        }
        out = eng::PlatformEvent::Simple(kind);
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the replay";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, error);
}

bool ReplayFile::Parse(std::string_view text, const std::string& path, ReplayFile& out,
                       std::string& error) {
    ReplayFile file;
    file.path = path;
    // A last line without its newline was being written when the run stopped.
    std::string_view whole = text;
    std::string partial;
    if (!whole.empty() && whole.back() != '\n') {
        const size_t start = whole.rfind('\n');
        const size_t from = start == std::string_view::npos ? 0 : start + 1;
        partial = std::string(whole.substr(from));
        whole = whole.substr(0, from);
    }

    std::istringstream in{std::string(whole)};
    std::string raw;
    int number = 0;
    bool sawHeader = false, sawSeed = false, inBody = false;
    std::vector<ScriptLine> pending;  // verbs before the next frame line
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string> w = Words(raw);
        if (w.empty() || w[0][0] == '#') continue;
        if (file.ended) return fail("nothing may follow the end line");
        if (!sawHeader) {
            int format = 0;
            if (w.size() != 2 || w[0] != "velkaro-replay" || !Number(w[1], format))
                return fail("not a replay: expected 'velkaro-replay " + std::to_string(kFormat) +
                            "' first");
            if (format != kFormat)
                return fail("replay format " + w[1] + " is not known here (this game reads " +
                            std::to_string(kFormat) + ")");
            sawHeader = true;
            continue;
        }
        const std::string& key = w[0];
        int64_t frame = 0;
        if (!Number(key, frame) && key != "end") {
            if (inBody) return fail("expected '<frame> frame|event|song-ready|do ...'");
            if (key == "version" && w.size() == 2) {
                file.version = w[1];
            } else if (key == "content" && w.size() == 2 && HexNumber(w[1], file.content)) {
            } else if (key == "seed" && w.size() == 2 && Number(w[1], file.seed)) {
                sawSeed = true;
            } else if (key == "window" && w.size() == 3 && Number(w[1], file.windowWidth) &&
                       Number(w[2], file.windowHeight) && file.windowWidth > 0 &&
                       file.windowHeight > 0) {
            } else if (key == "screen" && w.size() == 4 && Number(w[1], file.screenWidth) &&
                       Number(w[2], file.screenHeight) && Number(w[3], file.dpi) &&
                       file.screenWidth > 0 && file.screenHeight > 0 && file.dpi > 0) {
            } else if (key == "songs-ready") {
                for (size_t i = 1; i < w.size(); ++i) {
                    int index;
                    if (!Number(w[i], index) || index < 0)
                        return fail("songs-ready: bad song index '" + w[i] + "'");
                    file.songsReady.push_back(index);
                }
            } else if (key == "window-place") {
                if (!ParsePlace(w, file.windowPlace))
                    return fail("expected 'window-place X Y WIDTH HEIGHT 0|1'");
            } else if (key == "option" && (w.size() == 2 || w.size() == 3)) {
                const OptionSpec* option = OptionRegistry::Find(w[1]);
                if (!option || IsRunOption(w[1]))
                    return fail("option '" + w[1] + "' is not a game option known here");
                file.options.emplace_back(w[1], w.size() == 3 ? w[2] : "");
            } else if (key == "pref" && w.size() == 4 && (w[2] == "int" || w[2] == "float")) {
                int i;
                float f;
                if (w[2] == "int" ? !Number(w[3], i) : !Number(w[3], f))
                    return fail("pref " + w[1] + ": bad " + w[2] + " '" + w[3] + "'");
                file.prefs.push_back({w[1], w[2], w[3]});
            } else {
                return fail("bad header line '" + raw + "'");
            }
            continue;
        }
        if (!sawSeed) return fail("the header has no seed");
        inBody = true;
        const int64_t current = int64_t(file.frames.size());
        if (key == "end") {
            if (w.size() != 3 || !Number(w[1], file.endFrames) || !HexNumber(w[2], file.endState))
                return fail("expected 'end FRAMES STATE'");
            if (file.endFrames != current)
                return fail("the end line says " + w[1] + " frames, the file has " +
                            std::to_string(current));
            file.trailing = std::move(pending);
            pending.clear();
            file.ended = true;
            continue;
        }
        if (w.size() < 2) return fail("expected '<frame> frame|event|song-ready|do ...'");
        const std::string& what = w[1];
        if (what == "frame" || what == "do") {
            if (frame != current + 1)
                return fail("frame " + key + " out of order: expected " +
                            std::to_string(current + 1));
            if (what == "do") {
                ScriptLine line;
                line.file = path;
                line.line = number;
                if (w.size() < 3) return fail("expected '<frame> do VERB [args]'");
                line.verb = w[2];
                line.args.assign(w.begin() + 3, w.end());
                const ScriptVerbs::Verb* verb = ScriptVerbs::Find(line.verb);
                if (!verb) return fail("unknown verb '" + line.verb + "'");
                if (verb->parse)
                    if (std::string bad = verb->parse(line.args); !bad.empty())
                        return fail(line.verb + ": " + bad);
                pending.push_back(std::move(line));
                continue;
            }
            ReplayFrame f;
            if (w.size() != 3 || !Number(w[2], f.dt) || !(f.dt > 0) || f.dt > 1)
                return fail("expected '<frame> frame SECONDS', more than 0 and at most 1");
            f.verbs = std::move(pending);
            pending.clear();
            file.frames.push_back(std::move(f));
            continue;
        }
        if (frame != current || current == 0)
            return fail("a line for frame " + key + " inside frame " + std::to_string(current));
        if (what == "event") {
            eng::PlatformEvent e;
            std::string bad;
            if (!ParseEvent({w.begin() + 2, w.end()}, e, bad)) return fail(bad);
            file.frames.back().events.push_back(e);
        } else if (what == "window-place") {
            std::vector<std::string> rest(w.begin() + 1, w.end());
            if (!ParsePlace(rest, file.frames.back().windowPlace))
                return fail("expected '<frame> window-place X Y WIDTH HEIGHT 0|1'");
        } else if (what == "song-ready") {
            int index;
            if (w.size() != 3 || !Number(w[2], index) || index < 0)
                return fail("expected '<frame> song-ready INDEX'");
            file.frames.back().songs.push_back(index);
        } else {
            return fail("unknown line '" + what + "'");
        }
    }
    if (!sawHeader) {
        number = 1;
        return fail("not a replay: the file is empty");
    }
    if (!sawSeed) return fail("the header has no seed");

    if (!file.ended) {
        // Cut short: what was being written when the run stopped is left out, so the
        // frames that remain are whole.
        std::vector<std::string> w = Words(partial);
        int64_t frame = -1;
        if (!w.empty() && Number(w[0], frame) && frame == int64_t(file.frames.size()) &&
            w.size() > 1 && w[1] != "frame" && w[1] != "do" && !file.frames.empty())
            file.frames.pop_back();
        file.cut = path + ":" + std::to_string(number + (partial.empty() ? 0 : 1)) +
                   ": the file ends without its end line (cut short); the replay stops after "
                   "frame " +
                   std::to_string(file.frames.size());
    }
    out = std::move(file);
    return true;
}

ReplayPlatform::ReplayPlatform(std::unique_ptr<eng::Platform> inner, const ReplayFile& file)
    : inner_(std::move(inner)),
      file_(file),
      screenWidth_(file.screenWidth),
      screenHeight_(file.screenHeight),
      dpi_(file.dpi) {
    eng::Screen::Set(screenWidth_, screenHeight_, dpi_);
}

const std::vector<ScriptLine>& ReplayPlatform::NextVerbs() const {
    return size_t(frame_) < file_.frames.size() ? file_.frames[size_t(frame_)].verbs
                                                : file_.trailing;
}

std::vector<int> ReplayPlatform::SongsNow() const {
    if (frame_ < 1 || size_t(frame_) > file_.frames.size()) return {};
    return file_.frames[size_t(frame_ - 1)].songs;
}

void ReplayPlatform::PollEvents(eng::AppLifecycle& lifecycle) {
    // The window still needs its events read; they stop at its filter. A resize there
    // sets the window's own screen, which the game does not see: the recorded one holds.
    inner_->PollEvents(lifecycle);
    eng::Screen::Set(screenWidth_, screenHeight_, dpi_);
    if (frame_ < 1 || size_t(frame_) > file_.frames.size()) return;
    for (const eng::PlatformEvent& e : file_.frames[size_t(frame_ - 1)].events) {
        if (e.kind == eng::PlatformEvent::Kind::ScreenSize) {
            screenWidth_ = e.width;
            screenHeight_ = e.height;
            dpi_ = e.dpi;
        }
        Deliver(e, lifecycle);
    }
}

float ReplayPlatform::NextFrameTime() {
    const float dt = HasNextFrame() ? file_.frames[size_t(frame_)].dt : 1.0f / 60.0f;
    ++frame_;
    if (!inner_->IsHeadless()) {
        // Watchable: each frame starts when its recorded time has passed on the wall clock
        // (a slow machine catches up by no more than a quarter of a second).
        using Clock = std::chrono::steady_clock;
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        if (paceStart_ < 0) paceStart_ = now;
        paced_ += dt;
        const double target = paceStart_ + paced_;
        if (target > now)
            std::this_thread::sleep_for(std::chrono::duration<double>(target - now));
        else if (now - target > 0.25)
            paceStart_ = now - paced_;
    }
    return dt;
}

void RegisterReplayHarness() {
    OptionRegistry::Register({"record",
                              "FILE",
                              "records the session as a replay into FILE as it goes",
                              [](const std::string& v, Options&) -> std::string {
                                  return v.empty() ? "expected a file name" : "";
                              },
                              {}});
    OptionRegistry::Register({"replay",
                              "FILE|last",
                              "plays a replay back (last: the last game, kept in the data folder)",
                              [](const std::string& v, Options&) -> std::string {
                                  return v.empty() ? "expected a file name or 'last'" : "";
                              },
                              {}});
}

}  // namespace app
