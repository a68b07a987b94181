/*
 * Fetches the boards texts from a language's pack and puts numbers into those with placeholders.
 * All gathers the same texts with large numbers filled in, plus the Online scores title, which
 * belongs to OnlineTexts.
 */
#include "ui/BoardsTexts.h"

#include "ui/LanguagePack.h"
#include "ui/OnlineTexts.h"

using Languages = SettingsManager::Languages;

namespace {

std::string Replace(std::string text, const std::string& name, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contained the placeholder
    // could not be replaced again without end.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, name.size(), value), at += value.size();
    return text;
}

}  // namespace

const BoardsTexts& BoardsTexts::Of(Languages language) {
    return Pack(language).boards;
}

std::string BoardsTexts::Fill(const char* text, int64_t rank, int64_t score) {
    // A placeholder the text lacks changes nothing, so a text with only "{rank}" can be given any
    // score.
    return Replace(Replace(text, "{rank}", std::to_string(rank)), "{score}", std::to_string(score));
}

std::vector<std::string> BoardsTexts::All(Languages language) {
    const BoardsTexts& t = Of(language);
    // The largest signed 32-bit value, ten digits long.
    const int64_t widest = 2'147'483'647;
    return {t.title,
            t.hardcore,
            t.daily,
            t.loading,
            t.off,
            t.unreachable,
            t.refused,
            t.empty,
            Fill(t.you, 10'000'000, widest),
            t.youUnranked,
            t.retry,
            t.close,
            Fill(t.rankToday, 10'000'000, 0),
            t.rankTodayLoading,
            t.rankTodayNone,
            t.rankTodayOffline,
            t.watchLoading,
            t.watchRefused,
            t.watchGone,
            t.watchHint,
            OnlineTexts::Of(language).title};
}
