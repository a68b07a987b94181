// A whole seeded game, checked against its recorded result: five minutes of Challenge
// flown by the autopilot, whose final state dump must hash to the value committed in
// tests/data/seeded-run.hash. Any change to what a seeded game does shows here; when the
// change is meant, `scripts/refresh-replay-hash` records the new hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/DumpHash.h"

namespace {

namespace fs = std::filesystem;

// The day is given: the dump holds the daily challenge's date, which is today's otherwise.
const char* const kArgs =
    "--headless --seed 7 --daily 2027-01-04 --start challenge --autopilot --seconds 300";

std::string HashFile() {
    return (fs::path(VELKARO_SOURCE_DIR) / "tests" / "data" / "seeded-run.hash").string();
}

bool Refreshing() {
    for (const std::string& a : ::testing::internal::GetArgvs())
        if (a == "--refresh-seeded-run-hash") return true;
    return false;
}

std::string Binary() {
    for (const std::string& a : ::testing::internal::GetArgvs())
        if (a.rfind("--velkaro-binary=", 0) == 0) return a.substr(17);
    return VELKARO_BINARY;
}

TEST(SeededRun, FiveMinutesOfChallengeEndInTheRecordedState) {
    const fs::path dir = fs::temp_directory_path() / ("velkaro-seeded-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const std::string command = Binary() + " " + kArgs + " --data-dir " + (dir / "data").string() +
                                " --dump " + dump.string() + " --log " +
                                (dir / "log.txt").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dump, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::string hash = test::Fnv1a64(bytes);
    fs::remove_all(dir);

    if (Refreshing()) {
        std::ofstream(HashFile()) << hash << "  velkaro " << kArgs << "\n";
        std::printf("recorded %s in %s\n", hash.c_str(), HashFile().c_str());
        return;
    }
    std::ifstream recorded(HashFile());
    std::string expected;
    recorded >> expected;
    EXPECT_EQ(hash, expected) << "the seeded game changed; if that is meant, run "
                                 "scripts/refresh-replay-hash and commit "
                              << HashFile();
}

}  // namespace
