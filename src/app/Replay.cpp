/*
 * Reads and writes the text form of a replay and plays one back in place of live input. Load reads
 * a regular file within a size cap and hands its text to Parse, which checks it line by line and
 * gives out a result when all of it holds. FormatEvent and ParseEvent are the two sides of one
 * line form, so a change to one needs the same change in the other. ReplayPlatform serves the
 * frames by a counter: NextVerbs looks at the coming frame, NextFrameTime steps into it, then
 * PollEvents and SongsNow serve it. The fingerprints reduce a scene's state dump to one number for
 * comparing runs.
 */
#include "app/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/OptionRegistry.h"
#include "app/Options.h"
#include "app/ScriptVerbs.h"
#include "engine/core/FloatChars.h"
#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TextInput.h"
#include "engine/platform/StateDump.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/scene/Scene.h"
#include "game/DailyRecord.h"

namespace app {
namespace {

using Kind = eng::PlatformEvent::Kind;

// The whole word has to be the number: "12x" is refused although it starts with one. The target
// may have been written by then, so callers use it only after true.
template <class T>
bool Number(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = eng::NumberFromChars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // Words such as "inf" or "nan" must not get into frame times or positions.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// Takes the digits alone, as Hex writes them: "ff" gives 255, while "0xff" stops at the x and is
// refused. More than 64 bits is an error too.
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
    // Filled apart from the result, so a bad line leaves the caller's place as it was.
    std::vector<int> place(5);
    if (w.size() != 6) return false;
    for (size_t i = 0; i < 5; ++i)
        if (!Number(w[i + 1], place[i])) return false;
    // Width and height are at least 1 and the last number is a flag. X and Y may be negative.
    if (place[2] < 1 || place[3] < 1 || (place[4] != 0 && place[4] != 1)) return false;
    out = std::move(place);
    return true;
}

// Splits at runs of blanks, so no word is empty and Parse may look at a word's first character
// unchecked. There is no quoting: a blank inside a text has to be escaped by EscapeText to stay in
// one word.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Bytes from a file as they may go into a message: no control characters.
std::string Quote(std::string_view text) {
    return eng::prefs::EscapeForLog(text);
}

// The kinds whose line is their name and one whole number, kept in the event's id.
bool IsCode(Kind kind) {
    return kind == Kind::KeyDown || kind == Kind::KeyUp || kind == Kind::PadDown ||
           kind == Kind::PadUp || kind == Kind::PadAdded || kind == Kind::PadRemoved;
}

// The numbers a code event may carry: a key or a pad button the game knows; any pad.
bool CodeInRange(Kind kind, int64_t code) {
    // Count itself is already out of range.
    if (kind == Kind::KeyDown || kind == Kind::KeyUp)
        return code >= 0 && code < int64_t(eng::Key::Count);
    if (kind == Kind::PadDown || kind == Kind::PadUp)
        return code >= 0 && code < int64_t(eng::PadButton::Count);
    return true;
}

// The largest wheel turn a replay may hold, notches (a real one turns a few).
constexpr float kMaxWheel = 1e6f;

}  // namespace

// Makes one word of any text: blanks, control characters, '#', quotes and backslashes become \x
// and two upper-case digits, so "a b" is written a\x20b. Bytes from 0x80 up pass unchanged, which
// keeps UTF-8 readable. An empty text is written as two quotes, since no word at all would change
// the word count ParseEvent checks.
std::string EscapeText(std::string_view text) {
    if (text.empty()) return "\"\"";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the test for control
        // characters and index kHex below zero.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || c == '#' || c == '"' || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// The reverse of EscapeText, and strict: lower-case hex digits, a bare quote, '#' or a blank are
// refused. On false the output may hold the part of the word read so far.
bool UnescapeText(std::string_view word, std::string& out) {
    out.clear();
    if (word == "\"\"") return true;
    if (word.empty()) return false;
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c == '"' || c == '#' || static_cast<unsigned char>(c) <= 0x20) return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        // An escape is four bytes and i + 3 is its last: in a\x20 the backslash is at 1 and the 0
        // at 4, inside the size of 5. With the last digit missing, 4 is no longer below the size.
        if (i + 3 >= word.size()) return false;
        if (word[i + 1] != 'x') return false;
        const int high = digit(word[i + 2]), low = digit(word[i + 3]);
        if (high < 0 || low < 0) return false;
        out += char(high * 16 + low);
        // Passes the x and the two digits; the loop's own step passes the backslash.
        i += 3;
    }
    return true;
}

// "songs-ready" with 0 and 3 gives "songs-ready 0 3"; with no numbers the key word stands alone,
// which Parse accepts for that line.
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
    // A failed conversion still gives a word, so the line keeps its word count.
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string Hex(uint64_t value) {
    // 64 bits are at most 16 hex digits, so the conversion has room to spare.
    char buf[17];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, 16);
    return std::string(buf, ec == std::errc() ? end : buf);
}

namespace {

// The 64-bit FNV-1a hash: exclusive or first, then multiply. The result goes into replay files, so
// a change here makes older recordings disagree. The loop variable is unsigned so that bytes from
// 0x80 up are not sign-extended.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

}  // namespace

// Covers the whole dump, so any change in what StateDump writes changes the number as well.
// Without a scene it is 0.
uint64_t StateFingerprint() {
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return 0;
    return Fnv1a(eng::StateDump::Build(*scene).dump());
}

uint64_t ContentFingerprint() {
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return 0;
    nlohmann::json dump = eng::StateDump::Build(*scene);
    // Players with different preferences should still get the same number for the same content.
    dump.erase("prefs");
    return Fnv1a(dump.dump());
}

uint64_t RunFingerprint() {
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return 0;
    const nlohmann::json dump = eng::StateDump::Build(*scene);
    nlohmann::json run = nlohmann::json::object();
    // A part the dump lacks goes in as null, so the hashed object has the same three keys either
    // way.
    for (const char* key : {"game", "player", "boss"})
        run[key] = dump.contains(key) ? dump[key] : nlohmann::json();
    return Fnv1a(run.dump());
}

// A run is judged by its game, player and boss parts alone, any other replay by the full state.
// The header decides, so recording and playback pick the same one when they hold the same header.
uint64_t EndFingerprint(const ReplayHeader& header) {
    return header.IsRun() ? RunFingerprint() : StateFingerprint();
}

// Options that belong to the program's run rather than to the game. Parse refuses them on an
// option line, so a replay cannot choose, say, the script or the output files of the run that
// plays it.
bool IsRunOption(std::string_view name) {
    static constexpr std::string_view kRun[] = {
        "headless", "seed",   "data-dir",   "frame-time",   "frames", "seconds",
        "script",   "dump",   "log",        "window",       "help",   "version",
        "record",   "replay", "screenshot", "export-audio", "watch",  "pace"};
    for (std::string_view run : kRun)
        if (run == name) return true;
    return IsPresentationOption(name);
}

bool IsPresentationOption(std::string_view name) {
    return name == "quiet" || name == "verbose";
}

// Recorder::Verb and Parse both ask here. A new verb is thus left out of recordings and refused in
// replays until it is added to the list.
bool IsReplayVerb(std::string_view verb) {
    static constexpr std::string_view kPlayed[] = {
        "start",      "continue",  "pause", "resume",  "kill",   "loot",
        "ad",         "key",       "pad",   "pointer", "touch",  "background",
        "foreground", "autopilot", "press", "slider",  "toggle", "text"};
    for (std::string_view played : kPlayed)
        if (played == verb) return true;
    return false;
}

// The kind's name, then the fields that kind uses, in the order ParseEvent reads them. A kind in
// none of the branches is written as its name alone.
std::string FormatEvent(const eng::PlatformEvent& e) {
    std::string text = eng::PlatformEvent::KindName(e.kind);
    if (IsPointer(e.kind)) {
        text += " " + ExactFloat(e.x) + " " + ExactFloat(e.y);
    } else if (IsTouch(e.kind)) {
        text += " " + std::to_string(e.id) + " " + ExactFloat(e.x) + " " + ExactFloat(e.y);
    } else if (e.kind == Kind::ScreenSize) {
        text += " " + std::to_string(e.width) + " " + std::to_string(e.height) + " " +
                ExactFloat(e.dpi);
    } else if (IsCode(e.kind)) {
        text += " " + std::to_string(e.id);
    } else if (e.kind == Kind::PadAxis) {
        text += " " + std::to_string(e.id) + " " + ExactFloat(e.x);
    } else if (e.kind == Kind::Wheel) {
        text += " " + ExactFloat(e.x) + " " + ExactFloat(e.y);
    } else if (e.kind == Kind::Text) {
        text += " " + EscapeText(e.text);
    } else if (e.kind == Kind::Composition) {
        // A composition keeps its cursor in id. Its text may be empty, which EscapeText still
        // writes as a word.
        text += " " + std::to_string(e.id) + " " + EscapeText(e.text);
    }
    return text;
}

// The word count must match exactly in each branch, and the event is set after the checks have
// passed, so on false it is unchanged and the error says what was expected.
bool ParseEvent(const std::vector<std::string>& w, eng::PlatformEvent& out, std::string& error) {
    Kind kind;
    if (w.empty() || !eng::PlatformEvent::KindFromName(w[0], kind)) {
        error = "unknown event '" + (w.empty() ? std::string() : Quote(w[0])) + "'";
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
        // These numbers go to Screen::Set during playback, so zero or negative sizes are refused
        // here.
        if (w.size() != 4 || !Number(w[1], width) || !Number(w[2], height) || !Number(w[3], dpi) ||
            width < 1 || height < 1 || !(dpi > 0)) {
            error = "expected 'screen-size WIDTH HEIGHT DPI'";
            return false;
        }
        out = eng::PlatformEvent::Screen(width, height, dpi);
    } else if (IsCode(kind)) {
        int64_t code;
        if (w.size() != 2 || !Number(w[1], code) || !CodeInRange(kind, code)) {
            error = "expected '" + w[0] + " CODE', a code the game knows";
            return false;
        }
        out = eng::PlatformEvent::Code(kind, code);
    } else if (kind == Kind::PadAxis) {
        int64_t axis;
        if (w.size() != 3 || !Number(w[1], axis) || !Number(w[2], x) || axis < 0 ||
            axis >= int64_t(eng::PadAxis::Count) || x < -1 || x > 1) {
            error = "expected 'pad-axis AXIS VALUE', an axis the game knows and -1..1";
            return false;
        }
        out = eng::PlatformEvent::Code(kind, axis, x);
    } else if (kind == Kind::Wheel) {
        // Number has already refused infinities; this bounds the finite values, in both
        // directions.
        if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y) || std::fabs(x) > kMaxWheel ||
            std::fabs(y) > kMaxWheel) {
            error = "expected 'wheel X Y', notches";
            return false;
        }
        out = eng::PlatformEvent::Simple(kind);
        out.x = x;
        out.y = y;
    } else if (kind == Kind::Text || kind == Kind::Composition) {
        // Typed text is what a player could type: nothing an input method would not commit.
        const bool composing = kind == Kind::Composition;
        // The text is the last word in both forms, at index 2 after a cursor and at index 1
        // without one.
        const size_t words = composing ? 3 : 2;
        int64_t cursor = 0;
        std::string text;
        // Typed text must not be empty, composed text may be. The order matters: UnescapeText
        // fills the text that the later tests look at.
        if (w.size() != words || (composing && !Number(w[1], cursor)) ||
            !UnescapeText(w[words - 1], text) || (!composing && text.empty()) ||
            !eng::TextInput::IsValidText(text) || cursor < 0 ||
            cursor > int64_t(eng::TextInput::kMaxTextBytes)) {
            error = std::string("expected '") + w[0] + (composing ? " CURSOR" : "") +
                    " TEXT', TEXT valid UTF-8 of at most " +
                    std::to_string(eng::TextInput::kMaxTextBytes) +
                    " bytes without control characters, written as one word";
            return false;
        }
        out = composing ? eng::PlatformEvent::Composing(std::move(text), int(cursor))
                        : eng::PlatformEvent::Typed(std::move(text));
    } else {
        if (w.size() != 1) {
            error = "'" + w[0] + "' takes nothing more";
            return false;
        }
        out = eng::PlatformEvent::Simple(kind);
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& error,
                      const ReplayLimits& limits) {
    // Never blocks: a FIFO or a device is refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = path + ": cannot read the replay";
        return false;
    }
    // Closes the descriptor on each of the returns below.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asked of the open descriptor, not of the path, so the file checked is the one that is read,
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = path + ": cannot read the replay";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = path + ": a folder, not a replay file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path +
                ": not a regular file (a pipe, a device or a socket); a replay is read "
                "only from a file";
        return false;
    }
    auto tooLarge = [&] {
        error = path + ": larger than a replay may be (" + std::to_string(limits.maxBytes >> 20) +
                " MiB); not read";
        return false;
    };
    // Refuses by the reported size before any memory is taken for the text; the loop below catches
    // a file that grows past it.
    if (uint64_t(info.st_size) > limits.maxBytes) return tooLarge();
    // Read to the cap and a byte more: a file that grows while it is read is caught too.
    std::string text(size_t(info.st_size) + 1, '\0');
    size_t have = 0;
    for (;;) {
        // The buffer starts one byte above the reported size, so a file that has not grown reaches
        // its end without another allocation. One of 1000 bytes gets 1001; if that fills up, the
        // next size is 1001 * 2 + 4096 = 6098, held to one byte above the cap. A full buffer above
        // the cap means the file is too large.
        if (have == text.size()) {
            if (text.size() > limits.maxBytes) return tooLarge();
            text.resize(std::min<uint64_t>(limits.maxBytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n < 0) {
            // A signal interrupted the read before it got any data; it is simply tried again.
            if (errno == EINTR) continue;
            error = path + ": cannot read the replay";
            return false;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    if (have > limits.maxBytes) return tooLarge();
    // Cuts off the unused rest, whose zero bytes would otherwise look like a last line without its
    // end.
    text.resize(have);
    return Parse(text, path, out, error, limits);
}

// Takes the format line, then header lines, then the body, then at most one end line. Verb lines
// wait in a list until the frame line they precede. A missing end line is no failure: the result
// is returned with a note in cut.
bool ReplayFile::Parse(std::string_view text, const std::string& path, ReplayFile& out,
                       std::string& error, const ReplayLimits& limits) {
    ReplayFile file;
    file.path = path;
    int number = 0;
    // Reads the line number at the time of the call, so a message names the line being parsed, as
    // in "FILE:7: ...".
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    if (text.size() > limits.maxBytes) {
        number = 1;
        return fail("larger than a replay may be (" + std::to_string(limits.maxBytes >> 20) +
                    " MiB)");
    }
    // A last line without its newline was being written when the run stopped.
    std::string_view whole = text;
    std::string_view partial;
    // Of "1 frame 0.5", a newline and "1 ev", the first line stays in whole and "1 ev" becomes
    // partial. It is looked at again after the loop, if there was no end line.
    if (!whole.empty() && whole.back() != '\n') {
        const size_t start = whole.rfind('\n');
        const size_t from = start == std::string_view::npos ? 0 : start + 1;
        partial = whole.substr(from);
        whole = whole.substr(0, from);
    }

    bool sawHeader = false, sawSeed = false, inBody = false;
    size_t entries = 0;
    std::vector<ScriptLine> pending;  // verbs before the next frame line
    // One cap for the body lines before the end line, the songs-ready numbers, the options and the
    // prefs together.
    auto counted = [&] { return ++entries <= limits.maxEntries; };
    const std::string tooMany = "more than " + std::to_string(limits.maxEntries) +
                                " frames and events, more than a replay may hold";
    for (size_t at = 0; at < whole.size();) {
        // What is left in whole ends in a newline, so the search finds one each time.
        const size_t newline = whole.find('\n', at);
        std::string_view raw = whole.substr(at, newline - at);
        at = newline + 1;
        ++number;
        // Tested before Words makes a string of each word.
        if (raw.size() > limits.maxLineBytes)
            return fail("a line longer than " + std::to_string(limits.maxLineBytes) +
                        " bytes, longer than a replay's lines are");
        // Words would drop the carriage return as a blank, but the message for a bad header line
        // quotes the raw text.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::vector<std::string> w = Words(raw);
        // This also passes over the comment a Recorder leaves where it stopped.
        if (w.empty() || w[0][0] == '#') continue;
        if (file.ended) return fail("nothing may follow the end line");
        if (!sawHeader) {
            int format = 0;
            if (w.size() != 2 || w[0] != "velkaro-replay" || !Number(w[1], format))
                return fail("not a replay: expected 'velkaro-replay " + std::to_string(kFormat) +
                            "' first");
            if (format != kFormat)
                return fail("replay format " + Quote(w[1]) +
                            " is not known here (this game reads " + std::to_string(kFormat) + ")");
            sawHeader = true;
            continue;
        }
        const std::string& key = w[0];
        int64_t frame = 0;
        // A line that starts with a number or with "end" belongs to the body; any other is a
        // header line.
        if (!Number(key, frame) && key != "end") {
            if (inBody) return fail("expected '<frame> frame|event|song-ready|do ...'");
            // The tests below store values as they check them, so an empty branch is a line
            // already taken in. A bad value fails its test and the line falls through to the last
            // else. Of a repeated seed or window line the later one holds.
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
                        return fail("songs-ready: bad song index '" + Quote(w[i]) + "'");
                    if (!counted()) return fail(tooMany);
                    file.songsReady.push_back(index);
                }
            } else if (key == "run") {
                if (file.IsRun()) return fail("a second run line; a replay holds one run");
                if (w.size() == 2 && w[1] == "hardcore") {
                    file.run = w[1];
                } else if (w.size() == 3 && w[1] == "daily") {
                    const std::optional<int64_t> day = DailyRecord::DayOfDate(w[2]);
                    if (!day) return fail("run daily: '" + Quote(w[2]) + "' is not a date");
                    file.run = w[1];
                    file.runDay = *day;
                } else {
                    return fail("expected 'run hardcore' or 'run daily YYYY-MM-DD'");
                }
            } else if (key == "window-place") {
                if (!ParsePlace(w, file.windowPlace))
                    return fail("expected 'window-place X Y WIDTH HEIGHT 0|1'");
            } else if (key == "option" && (w.size() == 2 || w.size() == 3)) {
                // How a run was shown is the viewer's: an older recording's --quiet is
                // passed over.
                if (IsPresentationOption(w[1])) continue;
                const OptionSpec* option = OptionRegistry::Find(w[1]);
                if (!option || IsRunOption(w[1]))
                    return fail("option '" + Quote(w[1]) + "' is not a game option known here");
                if (!counted()) return fail(tooMany);
                file.options.emplace_back(w[1], w.size() == 3 ? w[2] : "");
            } else if (key == "pref" && w.size() == 4 && (w[2] == "int" || w[2] == "float")) {
                int i;
                float f;
                // The declared type picks the check. The value is kept as its text; the parsed
                // number is dropped.
                if (w[2] == "int" ? !Number(w[3], i) : !Number(w[3], f))
                    return fail("pref " + Quote(w[1]) + ": bad " + w[2] + " '" + Quote(w[3]) + "'");
                if (!counted()) return fail(tooMany);
                file.prefs.push_back({w[1], w[2], w[3]});
            } else {
                return fail("bad header line '" + Quote(raw) + "'");
            }
            continue;
        }
        // Reached by the first body line, so a seed further down comes too late.
        if (!sawSeed) return fail("the header has no seed");
        inBody = true;
        // Frames are numbered from 1, so this is the number of the frame last opened. After two
        // frames, events must say 2, while the next verb or frame line must say 3.
        const int64_t current = int64_t(file.frames.size());
        if (key == "end") {
            if (w.size() != 3 || !Number(w[1], file.endFrames) || !HexNumber(w[2], file.endState))
                return fail("expected 'end FRAMES STATE'");
            // A count that differs means lines were lost or added.
            if (file.endFrames != current)
                return fail("the end line says " + w[1] + " frames, the file has " +
                            std::to_string(current));
            // Verbs with no frame after them; NextVerbs gives them out once the frames are used
            // up.
            file.trailing = std::move(pending);
            pending.clear();
            file.ended = true;
            continue;
        }
        if (w.size() < 2) return fail("expected '<frame> frame|event|song-ready|do ...'");
        if (!counted()) return fail(tooMany);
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
                if (!verb) return fail("unknown verb '" + Quote(line.verb) + "'");
                if (!IsReplayVerb(line.verb))
                    return fail(line.verb +
                                ": a replay may not hold this verb (it writes a file, quits or "
                                "reaches outside the game); only what a player does");
                // Arguments are checked while loading, so a bad one is reported with its line
                // instead of turning up halfway through playback.
                if (verb->parse)
                    if (std::string bad = verb->parse(line.args); !bad.empty())
                        return fail(line.verb + ": " + bad);
                pending.push_back(std::move(line));
                continue;
            }
            ReplayFrame f;
            if (w.size() != 3 || !Number(w[2], f.dt) || !(f.dt >= kMinFrameTime) ||
                f.dt > kMaxFrameTime)
                return fail("expected '<frame> frame SECONDS', at least 0.000001 and at most 1");
            // The waiting verbs belong to this frame. A moved-from vector has no promised content,
            // hence the clear.
            f.verbs = std::move(pending);
            pending.clear();
            file.frames.push_back(std::move(f));
            continue;
        }
        // Events, songs and places belong to the open frame. Before the first one there is none to
        // add to, and frames.back() would be invalid.
        if (frame != current || current == 0)
            return fail("a line for frame " + key + " inside frame " + std::to_string(current));
        if (what == "event") {
            eng::PlatformEvent e;
            std::string bad;
            // Hands over the words after "event": from "12 event wheel 0 -1" the parser sees
            // wheel, 0 and -1.
            if (!ParseEvent({w.begin() + 2, w.end()}, e, bad)) return fail(bad);
            file.frames.back().events.push_back(e);
        } else if (what == "window-place") {
            // ParsePlace expects the key word first, so only the frame number is left off. A
            // second place in the same frame replaces the first.
            std::vector<std::string> rest(w.begin() + 1, w.end());
            if (!ParsePlace(rest, file.frames.back().windowPlace))
                return fail("expected '<frame> window-place X Y WIDTH HEIGHT 0|1'");
        } else if (what == "song-ready") {
            int index;
            if (w.size() != 3 || !Number(w[2], index) || index < 0)
                return fail("expected '<frame> song-ready INDEX'");
            file.frames.back().songs.push_back(index);
        } else {
            return fail("unknown line '" + Quote(what) + "'");
        }
    }
    if (!sawHeader) {
        number = 1;
        if (text.empty()) return fail("not a replay: the file is empty");
        if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos)
            return fail(
                "not a replay: its lines end in carriage returns alone (a replay's "
                "lines end in a line feed)");
        if (whole.empty())
            return fail("not a replay: one line without its line end, expected 'velkaro-replay " +
                        std::to_string(kFormat) + "' first");
        return fail("not a replay: only blank lines and comments");
    }
    if (!sawSeed) return fail("the header has no seed");

    if (!file.ended) {
        // Cut short: what was being written when the run stopped is left out, so the
        // frames that remain are whole.
        if (partial.size() > limits.maxLineBytes) partial = {};
        std::vector<std::string> w = Words(partial);
        int64_t frame = -1;
        // A partial "7 event ..." after frame 7 means that frame has lost input, so it is dropped.
        // A partial "8 frame ..." or "8 do ..." costs frame 8 alone, and frame 7 stays.
        if (!w.empty() && Number(w[0], frame) && frame == int64_t(file.frames.size()) &&
            w.size() > 1 && w[1] != "frame" && w[1] != "do" && !file.frames.empty())
            file.frames.pop_back();
        // The note names the partial line if there is one, else the last whole line.
        file.cut = path + ":" + std::to_string(number + (partial.empty() ? 0 : 1)) +
                   ": the file ends without its end line (cut short); the replay stops after "
                   "frame " +
                   std::to_string(file.frames.size());
    }
    // The one place where the result is written; after a failure the caller's object is as it was.
    out = std::move(file);
    return true;
}

// The recorded screen holds from construction on, before any PollEvents call sets it again.
ReplayPlatform::ReplayPlatform(std::unique_ptr<eng::Platform> inner, const ReplayFile& file)
    : inner_(std::move(inner)),
      file_(file),
      screenWidth_(file.screenWidth),
      screenHeight_(file.screenHeight),
      dpi_(file.dpi) {
    eng::Screen::Set(screenWidth_, screenHeight_, dpi_);
}

// The counter is the number of the running frame and also the index of the next one: at 3,
// frames[2] is running and frames[3] is to come.
const std::vector<ScriptLine>& ReplayPlatform::NextVerbs() const {
    return size_t(frame_) < file_.frames.size() ? file_.frames[size_t(frame_)].verbs
                                                : file_.trailing;
}

// Empty before the first NextFrameTime and after the last recorded frame.
std::vector<int> ReplayPlatform::SongsNow() const {
    if (frame_ < 1 || size_t(frame_) > file_.frames.size()) return {};
    return file_.frames[size_t(frame_ - 1)].songs;
}

void ReplayPlatform::PollEvents(eng::AppLifecycle& lifecycle) {
    // The window still needs its events read; they stop at its filter. A resize there
    // sets the window's own screen, which the game does not see: the recorded one holds.
    inner_->PollEvents(lifecycle);
    eng::Screen::Set(screenWidth_, screenHeight_, dpi_);
    // Outside the recorded frames the window's events are still read, but none are delivered from
    // the file.
    if (frame_ < 1 || size_t(frame_) > file_.frames.size()) return;
    for (const eng::PlatformEvent& e : file_.frames[size_t(frame_ - 1)].events) {
        // Kept in the members, since the Set above runs on each poll and would otherwise bring
        // back the old size one frame later.
        if (e.kind == eng::PlatformEvent::Kind::ScreenSize) {
            screenWidth_ = e.width;
            screenHeight_ = e.height;
            dpi_ = e.dpi;
        }
        Deliver(e, lifecycle);
    }
}

// Call it once a frame, after NextVerbs and before PollEvents, because it moves the counter they
// share. Past the last recorded frame it gives a sixtieth of a second.
float ReplayPlatform::NextFrameTime() {
    const float dt = HasNextFrame() ? file_.frames[size_t(frame_)].dt : 1.0f / 60.0f;
    ++frame_;
    // A headless replay does not wait. The pacing affects the wall clock alone: the time returned
    // is the recorded one either way.
    if (!inner_->IsHeadless()) {
        // Watchable: each frame starts when its recorded time has passed on the wall clock
        // (a slow machine catches up by no more than a quarter of a second).
        using Clock = std::chrono::steady_clock;
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        // A negative start means the clock has not been started, so time spent before the first
        // frame does not count as lateness.
        if (paceStart_ < 0) paceStart_ = now;
        paced_ += dt;
        const double target = paceStart_ + paced_;
        // With a start of 100 and 2 seconds paced the target is 102. At 101.99 this sleeps 0.01;
        // at 102.5 it is half a second late, and the start moves to 100.5, so the frames after it
        // are not rushed to make up the loss.
        if (target > now)
            std::this_thread::sleep_for(std::chrono::duration<double>(target - now));
        else if (now - target > 0.25)
            paceStart_ = now - paced_;
    }
    return dt;
}

// Both checks refuse an empty value and leave the Options object untouched; an empty string
// returned means the value is accepted.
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
