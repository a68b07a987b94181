#pragma once
// The hash that a seeded game's final state dump is recorded by (tests/data/seeded-run.hash):
// FNV-1a over the dump's bytes, 64 bits, the same on every compiler and standard library.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {

inline std::string Fnv1a64(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The recorded file: its hash, then the command line that gives it.
inline std::filesystem::path SeededRunHashFile() {
    return std::filesystem::path(VELKARO_SOURCE_DIR) / "tests" / "data" / "seeded-run.hash";
}

inline std::string RecordedSeededRunHash() {
    std::ifstream recorded(SeededRunHashFile());
    std::string expected;
    recorded >> expected;
    return expected;
}

}  // namespace test
