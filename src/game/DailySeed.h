#pragma once
// The daily challenge: one seed and one mode a day, the same for every player, made from
// the UTC date alone so that the game (offline too) and the score service agree without
// asking each other.
//
// The rule: d is the number of days from 1970-01-01 to the date (UTC), and
//     seed = SplitMix64(0x56454C4B41524F44 + d) with its top eleven bits cleared,
// so a seed is below 2^53 and stays exact in JSON and JavaScript. SplitMix64 is
//     z = x + 0x9E3779B97F4A7C15; z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
//     z = (z ^ z >> 27) * 0x94D049BB133111EB; z ^ z >> 31.
// The mode is Hardcore every day: one life, so a score is one unbroken game.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/GameS.h"

struct DailyChallenge {
    int year = 1970, month = 1, day = 1;
    uint64_t seed = 0;
    GameS::GameModes mode = GameS::GameModes::Hardore;

    // "YYYY-MM-DD".
    std::string Date() const;
};

// The challenge of a date; nullopt for a date that does not exist (2027-02-30) or lies
// outside the years 1970 to 9999.
std::optional<DailyChallenge> DailyChallengeOn(int year, int month, int day);
// The challenge of "YYYY-MM-DD", or nullopt.
std::optional<DailyChallenge> DailyChallengeOn(std::string_view date);
// The challenge of the UTC day that holds `unixSeconds`.
DailyChallenge DailyChallengeAt(int64_t unixSeconds);
