// The pictures the harness takes of the game, checked pixel for pixel against the hashes
// recorded in tests/data/screenshots.hash: a seeded headless run of the script
// tests/data/screenshots.txt (menu, settings pages, languages with Chinese and Russian,
// a game, the pause). A change to how the game is drawn shows here; when the change is
// meant, `scripts/refresh-screenshot-hashes` records the new hashes. A page that differs
// is kept in the build folder (screenshot-check/) to be looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(VELKARO_SOURCE_DIR) / "tests" / "data";

// FNV-1a, 64 bits, over the size and the RGBA bytes: the pixels, not the PNG's encoding.
std::string PixelHash(const eng::Image& image) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&](const uint8_t* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            h ^= bytes[i];
            h *= 0x100000001b3ull;
        }
    };
    const int32_t size[2] = {image.width, image.height};
    add(reinterpret_cast<const uint8_t*>(size), sizeof size);
    add(image.rgba.data(), image.rgba.size());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool Refreshing() {
    for (const std::string& a : ::testing::internal::GetArgvs())
        if (a == "--refresh-screenshot-hashes") return true;
    return false;
}

// "HASH  FILE" lines.
std::map<std::string, std::string> Recorded() {
    std::map<std::string, std::string> hashes;
    std::ifstream in(kData / "screenshots.hash");
    std::string hash, file;
    while (in >> hash >> file) hashes[file] = hash;
    return hashes;
}

// The pictures the script names, in its order.
std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    std::ifstream in(kData / "screenshots.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string at, when, verb, file;
        if (words >> at >> when >> verb >> file && at == "at" && verb == "screenshot")
            pages.push_back(file);
    }
    return pages;
}

TEST(ScreenshotHash, TheHarnessDrawsEveryPageAsRecorded) {
    const fs::path dir = fs::temp_directory_path() / ("velkaro-shots-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "preferences.json") << "{\"Language\": 2}";
    const std::string command = "cd " + dir.string() + " && SDL_AUDIODRIVER=dummy " +
                                VELKARO_BINARY +
                                " --headless --quiet --seed 7 --daily 2027-01-04 --window 540x960"
                                " --data-dir data"
                                " --script " +
                                (kData / "screenshots.txt").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<std::string> pages = Pages();
    ASSERT_FALSE(pages.empty());
    const std::map<std::string, std::string> recorded = Recorded();
    std::ostringstream fresh;
    const fs::path kept = fs::path(VELKARO_BUILD_DIR) / "screenshot-check";
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        eng::Image image;
        ASSERT_TRUE(eng::SdlRenderer::LoadPng((dir / page).string(), image));
        EXPECT_EQ(image.width, 540);
        EXPECT_EQ(image.height, 960);
        const std::string hash = PixelHash(image);
        fresh << hash << "  " << page << "\n";
        if (Refreshing()) continue;
        auto it = recorded.find(page);
        const bool same = it != recorded.end() && it->second == hash;
        EXPECT_TRUE(same) << page << " is drawn differently (kept in " << kept.string()
                          << "); if that is meant, run scripts/refresh-screenshot-hashes";
        if (!same) {
            fs::create_directories(kept);
            fs::copy_file(dir / page, kept / page, fs::copy_options::overwrite_existing);
        }
    }
    if (Refreshing()) {
        std::ofstream(kData / "screenshots.hash") << fresh.str();
        std::printf("recorded %s", fresh.str().c_str());
    }
    fs::remove_all(dir);
}

}  // namespace
