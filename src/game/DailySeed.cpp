/*
 * Turns a UTC date into a challenge and back into text. Text and clock times are both reduced to
 * year, month and day and pass through the numeric DailyChallengeOn, which checks the date and
 * derives the seed from its day number. The arithmetic must stay exactly as it is, or the same
 * date would give another seed.
 */
#include "game/DailySeed.h"

#include <charconv>

namespace {

uint64_t SplitMix64(uint64_t x) {
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t kSalt = 0x56454C4B41524F44ull;  // "VELKAROD"

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back (the
// civil-date algorithms of Howard Hinnant), written out so that every compiler of the
// game (the browser's too) gives the same days.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end: January and February belong to
    // the year before. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080, and the
    // result is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // The -3 wraps in unsigned arithmetic, yet the sum is right because m is above 2 there.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Division truncates toward zero, so negative values are shifted first to round down to the
    // era before.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 does not run into the next
    // year early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(int64_t(yoe) + era * 400 + (month <= 2));
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

std::string DailyChallenge::Date() const {
    char text[16];
    auto two = [](char* at, int v) {
        at[0] = char('0' + v / 10);
        at[1] = char('0' + v % 10);
    };
    auto [end, ec] = std::to_chars(text, text + 4, year);
    // A year that does not fill exactly four characters gives an empty string, as the separators
    // sit at fixed places.
    if (ec != std::errc() || end != text + 4) return "";
    text[4] = '-';
    two(text + 5, month);
    text[7] = '-';
    two(text + 8, day);
    return std::string(text, 10);
}

std::optional<DailyChallenge> DailyChallengeOn(int year, int month, int day) {
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    if (day > kMonthDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0)) return std::nullopt;
    const int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
    DailyChallenge c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.seed = SplitMix64(kSalt + uint64_t(days)) & ((uint64_t(1) << 53) - 1);
    return c;
}

std::optional<DailyChallenge> DailyChallengeOn(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t count, int& out) {
        // Digits are checked first because from_chars would accept a minus sign, as in "-5" for a
        // month.
        for (size_t i = from; i < from + count; ++i)
            if (date[i] < '0' || date[i] > '9') return false;
        auto [end, ec] = std::from_chars(date.data() + from, date.data() + from + count, out);
        return ec == std::errc() && end == date.data() + from + count;
    };
    int y = 0, m = 0, d = 0;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d)) return std::nullopt;
    return DailyChallengeOn(y, m, d);
}

DailyChallenge DailyChallengeAt(int64_t unixSeconds) {
    // Rounds down before 1970 as well: -1 second belongs to day -1, where plain division would
    // give day 0.
    const int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
    int y = 1970, m = 1, d = 1;
    CivilFromDays(days, y, m, d);
    auto c = DailyChallengeOn(y, m, d);
    // A day outside 1970 to 9999 yields the default challenge, 1970-01-01 with seed 0.
    return c ? *c : DailyChallenge{};
}
