#pragma once
// The texts of the boards in every language: the daily card's button and rank line,
// the panel (its two boards, the states while a board loads or cannot be shown, the
// player's own rank) and watching a run from a board.

#include <cstdint>
#include <string>
#include <vector>

#include "game/SettingsManager.h"

struct BoardsTexts {
    const char* title;     // the daily card's button, and the panel's title
    const char* hardcore;  // the Hardcore board's tab: the mode's own name
    const char* daily;     // today's daily board's tab
    const char* loading;
    const char* off;          // online scores are off (the button under it opens the page)
    const char* unreachable;  // offline, or the service down
    const char* refused;      // the service answered, but not with the board
    const char* empty;        // a board without runs
    const char* you;          // "{rank}", "{score}": the player's own entry
    const char* youUnranked;  // the player has no run on this board
    const char* retry;
    const char* close;
    const char* rankToday;         // the daily card: "{rank}"
    const char* rankTodayLoading;  // the daily card while the rank loads
    const char* rankTodayNone;     // online, no ranked run today
    const char* rankTodayOffline;  // online, but the service cannot be reached
    const char* watchLoading;      // a run's replay on its way
    const char* watchRefused;      // a replay that is not one this game can play
    const char* watchGone;         // the service has the run no more
    const char* watchHint;         // while a run plays: how to leave it

    // A language's texts, from its pack (ui/LanguagePack.h); English for a value without one.
    static const BoardsTexts& Of(SettingsManager::Languages language);
    // `text` with "{rank}" and "{score}" filled in.
    static std::string Fill(const char* text, int64_t rank, int64_t score);

    // Every text a language shows here, at its widest (the font subset and the fit tests).
    static std::vector<std::string> All(SettingsManager::Languages language);
};
