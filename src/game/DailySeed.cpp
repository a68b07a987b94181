#include "game/DailySeed.h"

#include <charconv>
#include <chrono>

namespace {

uint64_t SplitMix64(uint64_t x) {
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t kSalt = 0x56454C4B41524F44ull;  // "VELKAROD"

}  // namespace

std::string DailyChallenge::Date() const {
    char text[16];
    auto two = [](char* at, int v) {
        at[0] = char('0' + v / 10);
        at[1] = char('0' + v % 10);
    };
    auto [end, ec] = std::to_chars(text, text + 4, year);
    if (ec != std::errc() || end != text + 4) return "";
    text[4] = '-';
    two(text + 5, month);
    text[7] = '-';
    two(text + 8, day);
    return std::string(text, 10);
}

std::optional<DailyChallenge> DailyChallengeOn(int year, int month, int day) {
    using namespace std::chrono;
    if (year < 1970 || year > 9999) return std::nullopt;
    const year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                              std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt;
    const int64_t days = sys_days(date).time_since_epoch().count();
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
    using namespace std::chrono;
    const sys_days days = floor<std::chrono::days>(sys_seconds(seconds(unixSeconds)));
    const year_month_day date(days);
    auto c =
        DailyChallengeOn(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
    return c ? *c : DailyChallenge{};
}
