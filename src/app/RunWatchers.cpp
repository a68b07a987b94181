/*
 * Plays a recorded run in a child process and cleans up after it. Play checks the replay, writes
 * it to a scratch folder and spawns the player; Playing polls that child without blocking, and
 * Stop ends it early. They share two fields: pid_ is above zero while a child is still to be
 * reaped, and folder_ is non-empty while a folder is still to be deleted.
 */
#include "app/RunWatchers.h"

#include "app/OptionRegistry.h"
#include "ui/RunWatcher.h"

#if !defined(VELKARO_BROWSER)
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/Version.h"
#include "engine/prefs/PreferenceFile.h"

extern char** environ;
#endif

namespace app {
namespace {

#if !defined(VELKARO_BROWSER)

// The run plays in a child process of the game's own program.
class ProcessRunWatcher : public RunWatcher {
public:
    ~ProcessRunWatcher() override { Stop(); }

    std::string Play(const std::string& replay) override {
        // The earlier child and folder must go first, since pid_ and folder_ hold just one of
        // each. This happens even if the new replay is then refused.
        Stop();
        ReplayFile file;
        std::string error;
        if (!ReplayFile::Parse(replay, "run", file, error))
            return "not a replay this game can play (" + eng::prefs::EscapeForLog(error) + ")";
        if (!file.ended) return "the replay is cut short";
        if (file.version != Version())
            return "recorded by velkaro " + eng::prefs::EscapeForLog(file.version) + ", this is " +
                   Version();

        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/velkaro-watch-XXXXXX";  // 0700, ours alone
        if (!mkdtemp(folder)) return "no scratch folder for the replay";
        folder_ = folder;
        const std::string path = folder_ + "/run.replay";
        {
            std::ofstream out(path, std::ios::binary);
            out << replay;
            // Flushing here brings write errors to light before a child is started, and the
            // enclosing block closes the file.
            if (!out.flush()) {
                Remove();
                return "the replay could not be written to its scratch folder";
            }
        }
        ::chmod(path.c_str(), 0600);

        // argv points into these strings, so args must be complete before the first pointer is
        // taken: a later push_back could move them.
        std::vector<std::string> args = {"velkaro", "--watch",    "--replay",       path,
                                         "--quiet", "--data-dir", folder_ + "/data"};
        if (headless_) args.push_back("--headless");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
            Remove();
            return "the replay player could not start";
        }
        pid_ = pid;
        return "";
    }

    // Exit code 2 sets refusal to "the replay player ended with code 2"; code 0 leaves it as the
    // caller passed it.
    bool Playing(std::string& refusal) override {
        if (pid_ <= 0) return false;
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == 0) return true;
        // 0: played to its end, or left by the viewer (back, the window closed).
        if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            refusal = "the replay player ended with " +
                      (done > 0 && WIFEXITED(status) ? "code " + std::to_string(WEXITSTATUS(status))
                                                     : std::string("a signal"));
        // Once reaped, the id may be given to another process, so it is cleared before Stop could
        // signal it.
        pid_ = 0;
        Remove();
        return false;
    }

    void Stop() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);  // the replay player we started, by its id
            int status = 0;
            // Waits for the child to be gone, so that it no longer uses the folder when Remove
            // deletes it.
            waitpid(pid_, &status, 0);
            pid_ = 0;
        }
        Remove();
    }

    static inline bool headless_ = false;

private:
    void Remove() {
        if (folder_.empty()) return;
        std::error_code ec;
        // The error_code overload reports a failed deletion without throwing filesystem_error,
        // which matters because the destructor comes through here.
        std::filesystem::remove_all(folder_, ec);
        folder_.clear();
    }

    pid_t pid_ = 0;
    std::string folder_;
};

#endif

}  // namespace

void WatchRunsHeadless([[maybe_unused]] bool headless) {
#if !defined(VELKARO_BROWSER)
    ProcessRunWatcher::headless_ = headless;
#endif
}

void RegisterRunWatchers() {
    OptionRegistry::Register({"watch", "",
                              "with --replay: a run watched from the boards (this version and "
                              "content only; the back key ends it)",
                              nullptr, nullptr});
#if !defined(VELKARO_BROWSER)
    if (!RunWatcher::Installed()) RunWatcher::Install(std::make_unique<ProcessRunWatcher>());
#endif
}

}  // namespace app
