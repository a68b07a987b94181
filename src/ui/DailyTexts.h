#pragma once
// The texts of the daily challenge in every language: the main menu's button and the
// card it opens (the day's date, the rules, the best score of the day, start and close).

#include <string>
#include <vector>

#include "game/DailySeed.h"
#include "game/SettingsManager.h"

struct DailyTexts {
    const char* menuButton;  // the main menu's button, and the card's title
    const char* date;        // the day as the language writes it: {YYYY} {M} {MM} {D} {DD}
    const char* rules;       // what a daily run is
    const char* bestToday;   // "{score}": the best run of the day
    const char* noRunToday;  // no run of the day yet
    const char* start;
    const char* close;

    // A language's texts, from its pack (ui/LanguagePack.h); English for a value without one.
    static const DailyTexts& Of(SettingsManager::Languages language);

    // The day of a challenge as the language writes it.
    std::string DateOf(const DailyChallenge& challenge) const;
    // The best line: bestToday with the score, or noRunToday.
    std::string BestLine(const int* best) const;

    // Every text a language shows here, at its widest (the font subset and the fit tests).
    static std::vector<std::string> All(SettingsManager::Languages language);
};
