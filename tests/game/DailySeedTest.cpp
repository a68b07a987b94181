// The daily challenge's seed rule: the values below come from the rule as the README
// states it (worked out apart from this code), so the game, the score service and anyone
// reading the README get the same seed for a day.
#include <gtest/gtest.h>

#include <string>

#include "game/DailySeed.h"

namespace {

struct Day {
    const char* date;
    int64_t midnight;  // unix seconds at 00:00 UTC
    uint64_t seed;
};

const Day kDays[] = {
    {"1970-01-01", 0, 2599007365450355ull},
    {"2000-02-29", 11016ll * 86400, 993233538731228ull},
    {"2027-01-04", 20822ll * 86400, 4492743936486070ull},
    {"2027-01-05", 20823ll * 86400, 3559725148797118ull},
    {"9999-12-31", 2932896ll * 86400, 4543245198427498ull},
};

TEST(DailySeed, EachDateGivesTheSeedOfTheRuleAtEveryMomentOfItsUtcDay) {
    for (const Day& d : kDays) {
        SCOPED_TRACE(d.date);
        auto byDate = DailyChallengeOn(d.date);
        ASSERT_TRUE(byDate);
        EXPECT_EQ(byDate->seed, d.seed);
        EXPECT_EQ(byDate->Date(), d.date);
        EXPECT_EQ(byDate->mode, GameS::GameModes::Hardore);
        EXPECT_LT(byDate->seed, uint64_t(1) << 53);
        for (int64_t at : {d.midnight, d.midnight + 43200, d.midnight + 86399}) {
            EXPECT_EQ(DailyChallengeAt(at).seed, d.seed);
            EXPECT_EQ(DailyChallengeAt(at).Date(), d.date);
        }
    }
    // The next second is the next day.
    EXPECT_EQ(DailyChallengeAt(20822ll * 86400 + 86400).Date(), "2027-01-05");
}

TEST(DailySeed, DatesThatDoNotExistGiveNoChallenge) {
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-01-32", "1969-12-31",
                            "2027-1-05", "2027/01/05", "20270105", "", "2027-01-0x", "+027-01-05"})
        EXPECT_FALSE(DailyChallengeOn(bad)) << bad;
    EXPECT_TRUE(DailyChallengeOn("2028-02-29"));
}

}  // namespace
