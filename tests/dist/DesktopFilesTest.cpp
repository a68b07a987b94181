// The files a desktop installs next to the game pass the freedesktop validators
// (skipped where a validator is not installed; scripts/setup installs them).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Version.h"
#include "support/Binary.h"
#include "support/ReadFile.h"

namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result Shell(const std::string& command) {
    Result r;
    r.out = test::RunCommand(command, r.status);
    return r;
}

bool Installed(const std::string& program) {
    return Shell("command -v " + program).status == 0;
}

TEST(DesktopFilesTest, TheDesktopEntryMetainfoAndManualPageValidate) {
    const std::string source = VELKARO_SOURCE_DIR, build = VELKARO_BUILD_DIR;
    struct Case {
        const char* program;
        std::string command;
        std::string file;
        std::string after = "";  // a pipe the file goes through
    };
    const Case cases[] = {
        {"desktop-file-validate", "desktop-file-validate ",
         source + "/dist/com.velkaro.game.desktop"},
        {"appstreamcli", "appstreamcli validate --no-net --pedantic ",
         build + "/com.velkaro.game.metainfo.xml"},
        // -ww: every warning; -z: no output, only the check.
        {"groff", "gzip -dc ", build + "/velkaro.6.gz", " | groff -man -z -ww"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!Installed(c.program)) {
            std::printf("%s is not installed: %s not checked\n", c.program, c.file.c_str());
            continue;
        }
        if (!std::filesystem::exists(c.file)) {
            std::printf("%s is not built here: not checked\n", c.file.c_str());
            continue;
        }
        const Result r = Shell(c.command + "'" + c.file + "'" + c.after);
        EXPECT_EQ(r.status, 0) << r.out;
        // The validators print nothing (or only the verdict) for a clean file.
        EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
    }
    const Result entry = Shell("grep -x 'Categories=Game;ArcadeGame;' '" + source +
                               "/dist/com.velkaro.game.desktop'");
    EXPECT_EQ(entry.status, 0);
}

// The desktop entry speaks the game's eight languages (it spoke two), and the metainfo
// has what software centres show: screenshots, a homepage, the advertising in its rating.
TEST(DesktopFilesTest, TheDesktopEntryAndMetainfoAreComplete) {
    const std::string entry =
        test::ReadFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "dist/com.velkaro.game.desktop");
    for (const char* key : {"Comment", "GenericName"}) {
        for (const char* language : {"", "[de]", "[es]", "[hi]", "[ko]", "[pt]", "[ru]", "[zh_CN]"})
            EXPECT_NE(entry.find("\n" + std::string(key) + language + "="), std::string::npos)
                << key << language;
    }
    const std::string metainfo =
        test::ReadFile(std::filesystem::path(VELKARO_BUILD_DIR) / "com.velkaro.game.metainfo.xml");
    ASSERT_FALSE(metainfo.empty());
    for (const char* part : {"<url type=\"homepage\">https://", "<screenshot type=\"default\">",
                             "<content_attribute id=\"money-advertising\">"})
        EXPECT_NE(metainfo.find(part), std::string::npos) << part;
    // Each screenshot it names is one the build took (a sanitizer build takes none).
    const std::filesystem::path shots = std::filesystem::path(VELKARO_BUILD_DIR) / "screenshots";
    if (!std::filesystem::exists(shots)) {
        std::printf("%s is not built here: the screenshots are not checked\n",
                    shots.string().c_str());
        return;
    }
    for (size_t at = metainfo.find("/screenshots/"); at != std::string::npos;
         at = metainfo.find("/screenshots/", at + 1)) {
        const size_t name = metainfo.find('/', at + 13) + 1;
        const std::string file = metainfo.substr(name, metainfo.find('<', name) - name);
        EXPECT_TRUE(std::filesystem::exists(shots / file)) << file;
    }
}

// The package's change log carries the game's own version (Debian reads the version there).
TEST(DesktopFilesTest, TheChangeLogIsForThisVersion) {
    const std::string log =
        test::ReadFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "dist/changelog");
    EXPECT_EQ(log.rfind("velkaro (" + std::string(app::Version()) + ") ", 0), 0u) << log;
    EXPECT_NE(log.find(" -- VELKARO Studio <"), std::string::npos);
}

// scripts/package builds in a folder of its own: another build's folder (the player's
// build-play/) was reconfigured for /usr/games and rebuilt, and a later install put the
// game in PREFIX/games.
TEST(DesktopFilesTest, PackagingLeavesAnotherBuildsFolderAlone) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velkaro-package-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string cache =
        "CMAKE_INSTALL_PREFIX:PATH=/usr/local\nCMAKE_INSTALL_BINDIR:PATH=bin\n";
    { std::ofstream(dir / "CMakeCache.txt") << cache; }
    const Result r =
        Shell("'" + (std::filesystem::path(VELKARO_SOURCE_DIR) / "scripts/package").string() +
              "' '" + dir.string() + "'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("another build's folder"), std::string::npos) << r.out;
    EXPECT_EQ(test::ReadFile(dir / "CMakeCache.txt"), cache);
    EXPECT_FALSE(std::filesystem::exists(dir / "build.ninja"));
    std::filesystem::remove_all(dir);
}

}  // namespace
