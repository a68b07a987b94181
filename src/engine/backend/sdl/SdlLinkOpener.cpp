#include "engine/backend/sdl/SdlLinkOpener.h"

#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define VELKARO_XDG_OPEN 1
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;
#endif

namespace eng {

LinkOpener::Outcome SdlLinkOpener::RunOpener(const std::string& program, const std::string& url,
                                             double waitSeconds) {
#ifdef VELKARO_XDG_OPEN
    std::string arg0 = program, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    // What the opener and the browser it starts print is theirs, not the game's: it goes to
    // the log file when there is one, else nowhere, and never to the player's terminal.
    const std::string& logFile = Log::FilePath();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO,
                                     logFile.empty() ? "/dev/null" : logFile.c_str(),
                                     O_WRONLY | O_APPEND | O_CREAT, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0)
        return LinkOpener::Failed(program, std::string("cannot start: ") + std::strerror(rc));
    // xdg-open hands the address to the desktop and returns at once. Without a desktop
    // it may run the browser itself and wait for it: the poll gives up after a moment
    // rather than hold up the menu.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR)
            return LinkOpener::Failed(program, std::string("lost: ") + std::strerror(errno));
        if (std::chrono::steady_clock::now() >= deadline) {
            std::thread([pid] {
                int ignored = 0;
                while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            return {LinkOpener::Outcome::Status::NotRun, program,
                    program + " still running, no answer yet"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return LinkOpener::Opened(program);
    if (WIFEXITED(status))
        return LinkOpener::Failed(program, "exit status " + std::to_string(WEXITSTATUS(status)));
    return LinkOpener::Failed(program, "ended by signal " + std::to_string(WTERMSIG(status)));
#else
    (void)waitSeconds;
    return LinkOpener::NotRun(program + " is not used on this platform: " + url);
#endif
}

void SdlLinkOpener::Install() {
    LinkOpener::SetOpener([](const std::string& url) -> LinkOpener::Outcome {
        // A headless run never starts SDL's video: there is no desktop to open a browser on.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return LinkOpener::NotRun("no window in this run");
#ifdef VELKARO_XDG_OPEN
        return RunOpener("xdg-open", url);
#else
        if (SDL_OpenURL(url.c_str()) == 0) return LinkOpener::Opened("SDL_OpenURL");
        return LinkOpener::Failed("SDL_OpenURL", SDL_GetError());
#endif
    });
}

}  // namespace eng
