// The files a desktop installs next to the game pass the freedesktop validators
// (skipped where a validator is not installed; scripts/setup installs them).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Binary.h"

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
    };
    const Case cases[] = {
        {"desktop-file-validate", "desktop-file-validate ",
         source + "/dist/com.velkaro.game.desktop"},
        {"appstreamcli", "appstreamcli validate --no-net --pedantic ",
         build + "/com.velkaro.game.metainfo.xml"},
        // -ww: every warning; -z: no output, only the check.
        {"groff", "groff -man -z -ww ", build + "/velkaro.6"},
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
        const Result r = Shell(c.command + "'" + c.file + "'");
        EXPECT_EQ(r.status, 0) << r.out;
        // The validators print nothing (or only the verdict) for a clean file.
        EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
    }
    const Result entry = Shell("grep -x 'Categories=Game;ArcadeGame;' '" + source +
                               "/dist/com.velkaro.game.desktop'");
    EXPECT_EQ(entry.status, 0);
}

}  // namespace
