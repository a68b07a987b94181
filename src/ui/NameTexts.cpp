/*
 * Takes the name field's texts from a language's pack and maps each problem a name check can
 * report to the note that explains it.
 */
#include "ui/NameTexts.h"

#include "ui/LanguagePack.h"

using Languages = SettingsManager::Languages;
using Problem = OnlineSettings::NameProblem;

const NameTexts& NameTexts::Of(Languages language) {
    return Pack(language).name;
}

const char* NameTexts::Refusal(Languages language, Problem problem) {
    const NameTexts& t = Of(language);
    switch (problem) {
        case Problem::None:
            return "";
        case Problem::Empty:
            return t.empty;
        case Problem::TooLong:
            return t.tooLong;
        case Problem::NotText:
            return t.notText;
        case Problem::Invisible:
            return t.invisible;
        case Problem::EdgeSpace:
            return t.edgeSpace;
    }
    // Each listed case returns by itself, so only a value outside them gets here, and it reads as
    // no refusal.
    return "";
}

std::vector<std::string> NameTexts::All(Languages language) {
    const NameTexts& t = Of(language);
    // A text added to the struct has to be added to this list too, or the callers that measure
    // texts miss it.
    return {t.saved, t.empty, t.tooLong, t.notText, t.invisible, t.edgeSpace};
}
