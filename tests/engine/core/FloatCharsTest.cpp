// The locale-free float text used for preferences, dumps and scripts: the fallback
// for standard libraries without floating-point <charconv> must write and read exactly
// what the standard's functions do, or a seeded run's dump would differ between builds.
#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The written text has no terminating zero; the returned end pointer marks where it stops, so the
// string is built from the two pointers.
std::string Fallback(float value) {
    char text[64];
    auto [end, ec] = eng::detail::FloatToCharsFallback(text, text + sizeof text, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(text, end);
}

// Copies the bits instead of converting the number: 0x3F800000 gives 1.0f, not 1065353216.0f.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

#if defined(__cpp_lib_to_chars)
std::string Standard(float value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(text, end);
}

TEST(FloatCharsTest, FallbackWritesWhatTheStandardWrites) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.3f,
                           0.1f,
                           100.0f,
                           1e7f,
                           1.5e-7f,
                           1e-5f,
                           1e10f,
                           123456789.0f,
                           16777216.0f,
                           0.0001f,
                           1234.5f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           3.4028e38f,
                           9.999999e-5f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float value : cases) EXPECT_EQ(Fallback(value), Standard(value)) << value;

    // A spread of bit patterns over every exponent, both signs, normals and denormals.
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 99991) {
        // The 64-bit counter lets the loop pass 2^32 and end, where a 32-bit one would wrap round.
        // One exponent covers 2^23 patterns, so a step of 99991 tests about 84 values in each.
        const float value = FromBits(uint32_t(bits));
        // NaNs are left out; the infinities stay in and must match too.
        if (std::isnan(value)) continue;
        ASSERT_EQ(Fallback(value), Standard(value)) << "bits " << bits;
    }
}
#endif

TEST(FloatCharsTest, FallbackTextReadsBackAsTheSameFloat) {
    // The step is 2^17 - 1, so the low bits change from one value to the next; with 2^17 the
    // lowest 17 bits would stay at 7 throughout. About 32,770 patterns are tried.
    for (uint64_t bits = 7; bits < (uint64_t(1) << 32); bits += 131071) {
        const float value = FromBits(uint32_t(bits));
        // Unlike the comparison with the standard, this one leaves out infinities along with NaNs.
        if (!std::isfinite(value)) continue;
        const std::string text = Fallback(value);
        float back = 0;
        auto [end, ec] =
            eng::detail::FloatFromCharsFallback(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc()) << text;
        ASSERT_EQ(end, text.data() + text.size()) << text;
        // Compares bits, because == would accept 0 for -0.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(FloatCharsTest, FallbackReadsAsFromCharsDoes) {
    struct Case {
        const char* text;
        std::errc ec;
        size_t used;   // characters read
        double value;  // when read
    };
    const Case cases[] = {
        {"0.25", std::errc(), 4, 0.25},
        {"-3.5e2", std::errc(), 6, -350.0},
        {"1.5abc", std::errc(), 3, 1.5},
        {"7 ", std::errc(), 1, 7.0},
        {"0x10", std::errc(), 1, 0.0},  // no hexadecimal in the general format
        {"-0x1p3", std::errc(), 2, -0.0},
        {"", std::errc::invalid_argument, 0, 0},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"abc", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {"1e99999", std::errc::result_out_of_range, 7, 0},
    };
    for (const Case& c : cases) {
        const size_t n = std::strlen(c.text);
        // Runs each text through both overloads, float and double, with the same expectations.
        for (bool asFloat : {true, false}) {
            // 42 is not the value of any case, so it shows whether a failed read wrote to the
            // variable.
            float f = 42.0f;
            double d = 42.0;
            auto [end, ec] = asFloat ? eng::detail::FloatFromCharsFallback(c.text, c.text + n, f)
                                     : eng::detail::FloatFromCharsFallback(c.text, c.text + n, d);
            EXPECT_EQ(ec, c.ec) << c.text;
            if (c.ec == std::errc()) {
                EXPECT_EQ(size_t(end - c.text), c.used) << c.text;
                // The expected values, such as 0.25 and -350, are exact in a float, so widening it
                // to double for the comparison changes nothing.
                EXPECT_EQ(asFloat ? double(f) : d, c.value) << c.text;
            } else {
                // A failed read leaves the value as it was.
                EXPECT_EQ(asFloat ? double(f) : d, 42.0) << c.text;
                // Text that is no number leaves the end at its first character. 1e99999 is a
                // well-formed number that is merely too large, so it is not held to this.
                if (c.ec == std::errc::invalid_argument) {
                    EXPECT_EQ(end, c.text) << c.text;
                }
            }
        }
    }
}

TEST(FloatCharsTest, TooSmallABufferIsReported) {
    char text[3];
    // 0.125 needs five characters and the buffer has three.
    auto [end, ec] = eng::detail::FloatToCharsFallback(text, text + sizeof text, 0.125f);
    EXPECT_EQ(ec, std::errc::value_too_large);
    // On failure the end pointer is the end of the buffer, as with std::to_chars, so it says
    // nothing about how much usable text was written.
    EXPECT_EQ(end, text + sizeof text);
}

}  // namespace
