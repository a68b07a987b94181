#pragma once
// The daily challenge on this device: which day the session plays, and the best score of
// that day's runs, in the preference store.
//
// The session's day is taken once, when it starts (SetSessionDay), and kept in memory; a
// recording writes it into its header among the preferences as "DailyDay" (int, days from
// 1970-01-01, UTC), and a replay sets it back as its session's day, so a recorded session
// plays back the day it was played on, whatever the date of the playback. The preference
// store never holds it. "DailyBestDay" and "DailyBestScore" hold the
// best run of the last day a daily run was played; a new day starts with no best.
//
// A daily run is never a saved game and never a Hardcore best score: its score goes here only.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Context.h"
#include "game/DailySeed.h"

class DailyRecord {
public:
    DailyRecord() = delete;

    static constexpr const char* DayKey = "DailyDay";
    static constexpr const char* BestDayKey = "DailyBestDay";
    static constexpr const char* BestScoreKey = "DailyBestScore";

    // Days from 1970-01-01 to today by the system's clock (UTC).
    static int64_t Today();
    // The day of "YYYY-MM-DD", or nullopt for no date of the years 1970 to 9999.
    static std::optional<int64_t> DayOfDate(std::string_view date);
    // Sets the session's day (days from 1970-01-01); a value outside 1970 to 9999 (a damaged
    // or hand-edited replay) is logged and ignored.
    static void SetSessionDay(int64_t day);
    // The session's day: the day set for the session, else today.
    static int64_t SessionDay();
    // The challenge of a day (days from 1970-01-01).
    static DailyChallenge ChallengeOf(int64_t day);

    // The best score of that day's runs, or nullopt when none was played that day.
    static std::optional<int> BestOn(int64_t day);
    // Tests and a new session: no day set.
    static void ResetSessionDay() { Here()._sessionDay.reset(); }
    // A run of that day ended (or was left) with `score`: kept when it is the day's first
    // or beats the day's best.
    static void Offer(int64_t day, int score);

private:
    // The state of the current game (see Context.h).
    struct State {
        std::optional<int64_t> _sessionDay{};
    };
    static State& Here() { return eng::Context::Current().Get<State>(); }
};
