/*
 * Builds the table of language packs from the VELKARO_LANGUAGES list and looks packs up in it.
 */
#include "ui/LanguagePack.h"

namespace {

#define VELKARO_LANGUAGE_PACK_ADDRESS(member, value) &member##Pack,
constexpr const LanguagePack* kPacks[] = {VELKARO_LANGUAGES(VELKARO_LANGUAGE_PACK_ADDRESS)};
#undef VELKARO_LANGUAGE_PACK_ADDRESS

// Compares each pack's own language value and never indexes by it, so an out-of-range number
// simply finds nothing.
const LanguagePack* Find(SettingsManager::Languages language) {
    for (const LanguagePack* pack : kPacks)
        if (pack->language == language) return pack;
    return nullptr;
}

}  // namespace

const LanguagePack& Pack(SettingsManager::Languages language) {
    if (const LanguagePack* pack = Find(language)) return *pack;
    return EnglishPack;
}

bool HasPack(SettingsManager::Languages language) {
    return Find(language) != nullptr;
}

std::span<const LanguagePack* const> LanguagePacks() {
    return kPacks;
}
