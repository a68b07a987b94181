/*
 * Turns a language's daily texts into finished lines by replacing placeholders with the date or
 * the best score. The order of the date's parts is up to each language's pattern.
 */
#include "ui/DailyTexts.h"

#include "ui/LanguagePack.h"

using Languages = SettingsManager::Languages;

namespace {

std::string Replace(std::string text, const std::string& name, const std::string& value) {
    size_t at = text.find(name);
    while (at != std::string::npos) {
        text.replace(at, name.size(), value);
        // Continues behind the inserted value, so replaced text is never searched again.
        at = text.find(name, at + value.size());
    }
    return text;
}

std::string TwoDigits(int n) {
    std::string digits = std::to_string(n);
    if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace

const DailyTexts& DailyTexts::Of(Languages language) {
    return Pack(language).daily;
}

std::string DailyTexts::DateOf(const DailyChallenge& c) const {
    // The braces are part of each name, so "{M}" does not match inside "{MM}". For March 5,
    // "{DD}.{MM}." becomes "05.03." and "{D}.{M}." becomes "5.3.".
    std::string text = Replace(date, "{YYYY}", std::to_string(c.year));
    text = Replace(text, "{MM}", TwoDigits(c.month));
    text = Replace(text, "{DD}", TwoDigits(c.day));
    text = Replace(text, "{M}", std::to_string(c.month));
    return Replace(text, "{D}", std::to_string(c.day));
}

std::string DailyTexts::BestLine(const int* best) const {
    return best ? Replace(bestToday, "{score}", std::to_string(*best)) : noRunToday;
}

std::vector<std::string> DailyTexts::All(Languages language) {
    const DailyTexts& t = Of(language);
    const int widest = 2'147'483'647;
    DailyChallenge longest;
    // Month and day both have two digits, so the unpadded "{M}" and "{D}" are at their longest
    // too.
    longest.year = 2027, longest.month = 12, longest.day = 28;
    return {t.menuButton, t.rules, t.BestLine(&widest), t.BestLine(nullptr), t.DateOf(longest),
            t.start,      t.close};
}
