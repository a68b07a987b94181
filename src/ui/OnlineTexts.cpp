/*
 * Takes the online-scores texts from a language's pack and puts a name or an address in place of
 * their markers.
 */
#include "ui/OnlineTexts.h"

#include "game/OnlineSettings.h"
#include "ui/LanguagePack.h"

using Languages = SettingsManager::Languages;

const OnlineTexts& OnlineTexts::Of(Languages language) {
    return Pack(language).online;
}

std::string OnlineTexts::Fill(const char* text, const std::string& value) {
    std::string out = text;
    // Replaces the first occurrence of each marker; a text with neither comes back unchanged. "At
    // {server}" filled with "x" gives "At x".
    for (const char* field : {"{name}", "{server}"}) {
        const size_t at = out.find(field);
        if (at != std::string::npos) out.replace(at, std::string(field).size(), value);
    }
    return out;
}

std::vector<std::string> OnlineTexts::All(Languages language) {
    const OnlineTexts& t = Of(language);
    // The name's caption (the name itself is in its field), and the default address.
    return {t.title,   t.toggle, Fill(t.name, ""), Fill(t.server, OnlineSettings::DefaultServer),
            t.privacy, t.close};
}
