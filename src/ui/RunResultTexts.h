#pragma once
// What the main menu says after a Hardcore or daily run with online scores on, in the eight
// languages: the run being sent, verified with its rank, not accepted (with the reason in a
// few words), unranked (started offline, or its end not told in time), or to be sent later.

#include <string>
#include <vector>

#include "game/RunResult.h"
#include "game/SettingsManager.h"

struct RunResultTexts {
    const char* sending;
    const char* verified;      // "{rank}"
    const char* rejected;      // "{reason}": one of the reasons below
    const char* unranked;      // started offline: no ticket
    const char* unrankedLate;  // its end could not be told to the service, and it went late
    const char* later;
    // Why the service did not accept a run, by what it found.
    const char* changed;  // the replay did not come out the same (or was damaged)
    const char* aids;     // something a player's game has not (the autopilot, a test option)
    const char* clock;    // its time against the time since its ticket
    const char* other;    // any other reason: not one new game of that board

    // A language's texts, from its pack (ui/LanguagePack.h); English for a value without one.
    static const RunResultTexts& Of(SettingsManager::Languages language);
    // The line for a result; "" for none.
    static std::string Line(SettingsManager::Languages language, const RunResult& result);
    // The reason a service's refusal (its short reason, "diverged") is told as.
    static const char* Reason(const RunResultTexts& texts, const std::string& reason);
    // Every line a language shows, at its widest (the font subset and the fit tests).
    static std::vector<std::string> All(SettingsManager::Languages language);
};
