#include "engine/core/Random.h"

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

using eng::SeededRandom;

// A seed's first draws, as this engine makes them. They must hold for every compiler
// and standard library (a native and a WebAssembly build play the same game); a change
// here changes every seeded run and every replay.
TEST(SeededRandomTest, FirstDrawsOfAFixedSeedAreThoseRecorded) {
    SeededRandom r(20261224);
    const std::vector<int> ints = {70, 48, 51, 48, 2, 98, 8, 90};
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(r.Range(0, 100), ints[i]) << "draw " << i;
    const std::vector<float> values = {0.819571137f, 0.962187827f, 0.251964778f, 0.799978733f};
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(r.Value(), values[i]) << "value " << i;
    const std::vector<float> ranged = {3.50762033f, 5.69001484f, -0.566558123f, -1.63444376f};
    for (size_t i = 0; i < ranged.size(); ++i)
        EXPECT_EQ(r.Range(-2.5f, 7.0f), ranged[i]) << "float range " << i;
    EXPECT_EQ(r.Range(INT_MIN, INT_MAX), 87317522);
}

// The integer mapping is Lemire's bounded multiply over the standard's mt19937_64: the
// same numbers as a straightforward 128-bit version, for spans small and wide.
TEST(SeededRandomTest, IntegerRangesFollowTheBoundedMultiplyOverTheRawEngine) {
    __extension__ typedef unsigned __int128 Wide;
    struct Case {
        int min, maxExclusive;
    };
    const Case cases[] = {{0, 1},       {0, 2},          {0, 3},       {0, 100},
                          {-7, 7},      {5, 1000003},    {0, INT_MAX}, {INT_MIN, INT_MAX},
                          {INT_MIN, 0}, {-1, 2147483647}};
    for (const Case& c : cases) {
        SeededRandom ours(99);
        std::mt19937_64 raw(99);
        const uint64_t span = uint64_t(int64_t(c.maxExclusive) - int64_t(c.min));
        for (int i = 0; i < 2000; ++i) {
            Wide product = Wide(raw()) * span;
            if (uint64_t(product) < span) {
                const uint64_t threshold = (0 - span) % span;
                while (uint64_t(product) < threshold) product = Wide(raw()) * span;
            }
            const int expected = int(int64_t(c.min) + int64_t(uint64_t(product >> 64)));
            ASSERT_EQ(ours.Range(c.min, c.maxExclusive), expected)
                << "range [" << c.min << ", " << c.maxExclusive << ") draw " << i;
        }
    }
}

TEST(SeededRandomTest, EdgesOfTheContract) {
    SeededRandom r(3);
    // An empty or reversed range gives its lower end and takes no draw.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 2), 9);
    SeededRandom fresh(3);
    EXPECT_EQ(r.Range(0, 1000), fresh.Range(0, 1000));
    // Both ends of a float range can come up: the top 24 bits over 2^24 - 1.
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const int k = r.Range(-3, 3);
        ASSERT_GE(k, -3);
        ASSERT_LT(k, 3);
    }
}

}  // namespace
