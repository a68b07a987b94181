/*
 * Keeps the session's day in the game context and one best score, with its day, in the preference
 * store. Days travel as whole counts from 1970-01-01 and become seconds only to ask for a
 * challenge. Offer reads through BestOn, so a stored best counts only against runs of the same
 * day.
 */
#include "game/DailyRecord.h"

#include <chrono>

#include "engine/prefs/PreferenceStore.h"
#include "util/MultiExtender.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// 9999-12-31: the last day DailyChallengeOn knows.
constexpr int64_t kLastDay = 2932896;

eng::PreferenceStore& Store() {
    return eng::PreferenceStore::Instance();
}

bool IsDay(int64_t day) {
    return day >= 0 && day <= kLastDay;
}

}  // namespace

int64_t DailyRecord::Today() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() / kSecondsPerDay;
}

std::optional<int64_t> DailyRecord::DayOfDate(std::string_view date) {
    const std::optional<DailyChallenge> c = DailyChallengeOn(date);
    if (!c) return std::nullopt;
    using namespace std::chrono;
    // The date has already passed DailyChallengeOn, so these fields form a real calendar day.
    const sys_days days{
        year_month_day{year{c->year}, month{unsigned(c->month)}, day{unsigned(c->day)}}};
    return int64_t(days.time_since_epoch().count());
}

void DailyRecord::SetSessionDay(int64_t day) {
    if (IsDay(day))
        Here()._sessionDay = day;
    else
        Assets::MultiExtender::Log("DailyRecord: DailyDay=" + std::to_string(day) +
                                   " is no day; the session plays today's");
}

int64_t DailyRecord::SessionDay() {
    // With no day set, the clock is read on each call, so the answer can change at midnight UTC; a
    // run must hold on to the day it began with.
    return Here()._sessionDay ? *Here()._sessionDay : Today();
}

DailyChallenge DailyRecord::ChallengeOf(int64_t day) {
    return DailyChallengeAt(day * kSecondsPerDay);
}

std::optional<int> DailyRecord::BestOn(int64_t day) {
    if (!Store().HasKey(BestDayKey) || !Store().HasKey(BestScoreKey)) return std::nullopt;
    if (Store().GetInt(BestDayKey) != day) return std::nullopt;
    return Store().GetInt(BestScoreKey);
}

void DailyRecord::Offer(int64_t day, int score) {
    if (!IsDay(day)) return;
    // A record of another day reads as no best, so the first score offered for this day replaces
    // it, whatever its size.
    const std::optional<int> best = BestOn(day);
    if (best && score <= *best) return;
    // IsDay has bounded the day, so the narrowing to int loses nothing.
    Store().SetInt(BestDayKey, int(day));
    Store().SetInt(BestScoreKey, score);
    Assets::MultiExtender::Log("DailyRecord: best of " + ChallengeOf(day).Date() +
                               " saved: " + std::to_string(score));
}
