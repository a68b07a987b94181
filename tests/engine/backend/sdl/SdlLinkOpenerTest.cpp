// The desktop's opener: a program started without a shell, believed only by its exit status.
#include "engine/backend/sdl/SdlLinkOpener.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

class SdlLinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkaro-opener-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        LinkOpener::SetOpener(nullptr);
        fs::remove_all(dir_);
    }
    // A stand-in for xdg-open: writes its arguments, one a line, and exits with `status`
    // (or first waits, like an xdg-open that runs the browser itself; away from the
    // test's output, which the test runner reads to its end).
    std::string Program(const std::string& name, int status, bool hangs = false) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir_ / "args").string()
                            << "'\n"
                            << (hangs ? "exec sleep 10 </dev/null >/dev/null 2>&1\n" : "")
                            << "exit " << status << "\n";
        ::chmod(path.c_str(), 0755);
        return path.string();
    }
    std::string Args() const {
        std::ifstream in(dir_ / "args");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path dir_;
};

TEST_F(SdlLinkOpenerTest, TheProgramGetsTheAddressAsOneArgumentAndItsStatusCounts) {
    // Shell syntax in an address stays text: no shell ever reads it.
    const std::string url = "https://example.org/a?q=$(touch pwned)&x=`id`;echo";
    struct Case {
        const char* what;
        int status;
        bool exists;
        bool hangs;
        LinkOpener::Outcome::Status expected;
    };
    const Case cases[] = {
        {"it opened", 0, true, false, LinkOpener::Outcome::Status::Opened},
        {"it failed", 4, true, false, LinkOpener::Outcome::Status::Failed},
        {"not installed", 0, false, false, LinkOpener::Outcome::Status::Failed},
        // Not waited for to the end, and nothing says it opened.
        {"still running", 0, true, true, LinkOpener::Outcome::Status::NotRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "args");
        const std::string program =
            c.exists ? Program("opener", c.status, c.hangs) : (dir_ / "missing").string();
        const LinkOpener::Outcome outcome = SdlLinkOpener::RunOpener(program, url, 0.5);
        EXPECT_EQ(outcome.status, c.expected) << outcome.detail;
        if (c.expected != LinkOpener::Outcome::Status::NotRun) {
            EXPECT_EQ(outcome.opener, program);
        }
        if (c.exists && !c.hangs) {
            EXPECT_EQ(Args(), url + "\n");
        }
        EXPECT_FALSE(fs::exists("pwned"));
        EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    }
}

// "opened" is said only when an opener ran and said so, and it names the opener.
TEST_F(SdlLinkOpenerTest, OpenedIsLoggedOnlyAfterAnOpenerReportedSuccess) {
    const std::string url = "https://example.org/";
    struct Case {
        const char* what;
        LinkOpener::Opener opener;
        bool result;
        const char* line;
    };
    const Case cases[] = {
        {"success", [](const std::string&) { return LinkOpener::Opened("xdg-open"); }, true,
         "LinkOpener: opened https://example.org/ with xdg-open"},
        {"failure",
         [](const std::string&) { return LinkOpener::Failed("xdg-open", "exit status 4"); }, false,
         "could not open https://example.org/ (xdg-open: exit status 4)"},
        {"did not run", [](const std::string&) { return LinkOpener::NotRun("no window"); }, false,
         "not opened (no window)"},
        {"no opener at all", nullptr, false, "no browser here; not opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        LinkOpener::SetOpener(c.opener);
        EXPECT_EQ(LinkOpener::Open(url), c.result);
        EXPECT_TRUE(log.Contains(c.line)) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_EQ(log.Contains("LinkOpener: opened"), c.result);
    }

    // The installed desktop opener in a run whose video never started runs nothing
    // (it used to report success, and "opened" was logged).
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    test::LogCapture log;
    SdlLinkOpener::Install();
    EXPECT_FALSE(LinkOpener::Open(url));
    EXPECT_FALSE(log.Contains("LinkOpener: opened"));
    EXPECT_TRUE(log.Contains("no window in this run"));
}

// What the opener (and a browser it starts) prints never reaches the game's terminal: it
// goes to the log file, after the game's own lines, or nowhere when there is none.
TEST_F(SdlLinkOpenerTest, TheOpenersOutputGoesToTheLogFileOnlyNeverToTheTerminal) {
    const fs::path program = dir_ / "chatty";
    std::ofstream(program) << "#!/bin/sh\necho \"opener says $1\"\n"
                           << "echo 'opener complains' >&2\nexit 0\n";
    ::chmod(program.c_str(), 0755);
    const fs::path logFile = dir_ / "game.log";
    for (const bool withLogFile : {true, false}) {
        SCOPED_TRACE(withLogFile ? "a log file" : "no log file");
        if (withLogFile) {
            ASSERT_TRUE(Log::OpenFile(logFile.string()));
            Log::Write("the game's own line");
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const LinkOpener::Outcome outcome =
            SdlLinkOpener::RunOpener(program.string(), "https://example.org/", 2.0);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        Log::CloseFile();
        EXPECT_EQ(outcome.status, LinkOpener::Outcome::Status::Opened) << outcome.detail;
        EXPECT_EQ(out.find("opener"), std::string::npos) << out;
        EXPECT_EQ(err.find("opener"), std::string::npos) << err;
        if (withLogFile) {
            std::ifstream in(logFile);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text,
                      "the game's own line\nopener says https://example.org/\nopener complains\n");
        }
    }
}

}  // namespace
}  // namespace eng
