/*
 * Turns a run's result into one line in the player's language. Line chooses the text by state and
 * fills in the rank or, for a refusal, the words Reason finds for the service's short code.
 */
#include "ui/RunResultTexts.h"

#include "ui/LanguagePack.h"

using Languages = SettingsManager::Languages;

namespace {

std::string Filled(const char* text, const char* field, const std::string& value) {
    std::string out = text;
    const size_t at = out.find(field);
    if (at != std::string::npos) out.replace(at, std::string(field).size(), value);
    return out;
}

}  // namespace

const RunResultTexts& RunResultTexts::Of(Languages language) {
    return Pack(language).runResult;
}

const char* RunResultTexts::Reason(const RunResultTexts& t, const std::string& reason) {
    // The codes must match exactly, and these seven share one text.
    for (const char* changed :
         {"diverged", "content", "version", "cut-short", "damaged", "too-large", "crashed"})
        if (reason == changed) return t.changed;
    if (reason == "verb" || reason == "option") return t.aids;
    if (reason == "clock" || reason == "frame-time" || reason == "too-long") return t.clock;
    // An empty or unfamiliar code ends here, so a refusal still has words to show.
    return t.other;
}

std::string RunResultTexts::Line(Languages language, const RunResult& result) {
    const RunResultTexts& t = Of(language);
    switch (result.state) {
        case RunResult::State::Sending:
            return t.sending;
        case RunResult::State::Verified:
            return Filled(t.verified, "{rank}", std::to_string(result.rank));
        case RunResult::State::Rejected:
            return Filled(t.rejected, "{reason}", Reason(t, result.reason));
        case RunResult::State::Unranked:
            // Only "late" has its own text; an unranked run with another reason gets the general
            // one.
            return result.reason == "late" ? t.unrankedLate : t.unranked;
        case RunResult::State::Later:
            return t.later;
        case RunResult::State::None:
            break;
    }
    return "";
}

std::vector<std::string> RunResultTexts::All(Languages language) {
    const RunResultTexts& t = Of(language);
    // A seven-digit rank stands in for a wide one. The loop below adds the rejected line once per
    // reason text, so the list holds 5 + 4 = 9 lines.
    std::vector<std::string> all = {t.sending, t.unranked, t.unrankedLate, t.later,
                                    Filled(t.verified, "{rank}", "1000000")};
    for (const char* reason : {t.changed, t.aids, t.clock, t.other})
        all.push_back(Filled(t.rejected, "{reason}", reason));
    return all;
}
