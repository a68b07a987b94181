/*
 * Judges a submitted run without playing it. CheckReplay goes from the file's own facts to its
 * frames and returns the first refusal it meets, so nullopt means each test passed, and the order
 * decides which reason a run with several faults reports. JudgeClock weighs game time against
 * elapsed time through CheckClock and can turn a shortfall into a Late verdict. Everything works
 * on the arguments alone and keeps no state.
 */
#include "server/Checks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Replay.h"

namespace server {
namespace {

bool IsPlayerVerb(const std::string& verb) {
    static constexpr std::string_view kPlayer[] = {"pointer",    "touch",      "key", "pad",
                                                   "background", "foreground", "text"};
    return std::find(std::begin(kPlayer), std::end(kPlayer), verb) != std::end(kPlayer);
}

Refusal Refuse(std::string reason, std::string detail) {
    return {std::move(reason), std::move(detail)};
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

}  // namespace

// Anything but Daily reads as hardcore, so a third board needs its own branch here and in
// BoardFromName; CheckReplay compares this text with the run's kind.
const char* BoardName(Board board) {
    return board == Board::Daily ? "daily" : "hardcore";
}

std::optional<Board> BoardFromName(std::string_view name) {
    if (name == "hardcore") return Board::Hardcore;
    if (name == "daily") return Board::Daily;
    return std::nullopt;
}

std::optional<Refusal> CheckReplay(const app::ReplayFile& file, const Expectation& expected) {
    if (!file.ended || !file.cut.empty())
        return Refuse("cut-short", "the replay has no end line: it was cut short");
    if (file.version != expected.version)
        return Refuse("version", "recorded by version " + file.version + ", the service plays " +
                                     expected.version);
    if (file.IsRun()) {
        if (file.run != BoardName(expected.board))
            return Refuse("kind", "a " + file.run + " run sent to the " +
                                      BoardName(expected.board) + " board");
        if (expected.board == Board::Daily && expected.day && file.runDay != *expected.day)
            return Refuse("day", "a daily run of another day than its ticket's");
        if (!file.options.empty())
            return Refuse("option", "the option --" + file.options.front().first +
                                        " is not one a player's game has");
    }
    // With no expected seed, whatever seed the file names passes.
    if (expected.seed && file.seed != *expected.seed)
        return Refuse("seed", "a daily run plays the day's seed " + std::to_string(*expected.seed) +
                                  ", this one " + std::to_string(file.seed));
    for (const auto& [name, value] : file.options)
        if (name != "ads" && name != "quiet")
            return Refuse("option", "the option --" + name + " is not one a player's game has");
    // A screen a phone or a desktop has; a huge one would only cost the worker memory.
    auto display = [](int width, int height) {
        return width >= 1 && height >= 1 && width <= kMaxScreenSide && height <= kMaxScreenSide;
    };
    if (!display(file.windowWidth, file.windowHeight) ||
        !display(file.screenWidth, file.screenHeight))
        return Refuse("screen", "a window or screen larger than " + std::to_string(kMaxScreenSide) +
                                    " pixels a side");
    // A copy of the frame times, because the median below reorders them and the file is const.
    std::vector<float> times;
    times.reserve(file.frames.size());
    double total = 0;
    auto verbs = [](const std::vector<app::ScriptLine>& lines) -> std::optional<Refusal> {
        for (const app::ScriptLine& line : lines)
            if (!IsPlayerVerb(line.verb))
                return Refuse("verb", "line " + std::to_string(line.line) + ": '" + line.verb +
                                          "' is not an input a player makes");
        return std::nullopt;
    };
    for (const app::ReplayFrame& frame : file.frames) {
        if (auto bad = verbs(frame.verbs)) return bad;
        for (const eng::PlatformEvent& e : frame.events)
            if (e.kind == eng::PlatformEvent::Kind::ScreenSize && !display(e.width, e.height))
                return Refuse("screen", "a screen larger than " + std::to_string(kMaxScreenSide) +
                                            " pixels a side");
        if (frame.dt < kMinFrameTime || frame.dt > kMaxFrameTime)
            return Refuse("frame-time", "a frame of " + Seconds(frame.dt) +
                                            " is outside what a window gives (0.0001 to 0.1 s)");
        total += frame.dt;
        times.push_back(frame.dt);
    }
    // Input lines after the last frame belong to no frame, so the loop has not seen them.
    if (auto bad = verbs(file.trailing)) return bad;
    // Must come before the median: with no frames there is no middle element to read.
    if (times.empty()) return Refuse("no-game", "the replay has no frames");
    if (total > kMaxRunSeconds)
        return Refuse("too-long", "the replay runs " + Seconds(total) + ", at most " +
                                      Seconds(kMaxRunSeconds) + " are replayed");
    // The median without a full sort: the index is half the count, rounded down, so 5 frames and 4
    // frames both take the third smallest. A few stalls barely move it, unlike an average; a
    // steady 0.0167 s passes, a steady 0.05 s is refused.
    auto middle = times.begin() + ptrdiff_t(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    if (*middle < kMinDisplayFrame || *middle > kMaxDisplayFrame)
        return Refuse("frame-time", "its frames take " + Seconds(*middle) +
                                        " as a rule; a display of 24 to 360 Hz gives 0.0028 "
                                        "to 0.0417 s");
    return std::nullopt;
}

// With 600 s on the clock and behind at 10, the run may hold from 600 - 10 - 30 = 560 s up to 601
// s, both ends included. The share grows with the wall-clock time while the other two allowances
// stay fixed.
std::optional<Refusal> CheckClock(double gameSeconds, double wallSeconds, double behind) {
    if (gameSeconds > wallSeconds + kClockAhead)
        return Refuse("clock", "the run holds " + Seconds(gameSeconds) + " of play, but only " +
                                   Seconds(wallSeconds) + " passed since its ticket");
    if (gameSeconds < wallSeconds - behind - kClockBehindShare * wallSeconds)
        return Refuse("clock", "the run holds " + Seconds(gameSeconds) + " of play in " +
                                   Seconds(wallSeconds) +
                                   " since its ticket: the game ran slower than the clock");
    return std::nullopt;
}

// With a told end the submission time plays no part, so 600 s of play told at 610 s is ranked
// however late it is sent. Untold and sent at 2000 s, the same run falls short of 2000 - 10 - 100
// = 1890 s and becomes Late.
ClockVerdict JudgeClock(double gameSeconds, std::optional<double> endedSeconds,
                        double submittedSeconds, double behind) {
    using Kind = ClockVerdict::Kind;
    if (endedSeconds) {
        if (auto bad = CheckClock(gameSeconds, *endedSeconds, behind)) return {Kind::Refused, *bad};
        return {};
    }
    auto bad = CheckClock(gameSeconds, submittedSeconds, behind);
    if (!bad) return {};
    // The refusal in bad does not say which bound failed, so the upper one is tested again: too
    // much game time is refused, and what remains is a shortfall, whose message gives way to the
    // late one.
    if (gameSeconds > submittedSeconds + kClockAhead) return {Kind::Refused, *bad};
    return {Kind::Late, Refuse("late", "its end was not told to the service, and it was sent " +
                                           Seconds(submittedSeconds - gameSeconds) +
                                           " after the time it holds: it is kept unranked")};
}

}  // namespace server
