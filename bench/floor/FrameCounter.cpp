// Counts the frames a program shows, for scripts/measure: loaded into the game, the floor
// or a peer (LD_PRELOAD), it passes each call of the usual ways to show a frame on to the
// library that has it and counts it in a shared file named by FRAME_COUNTER_FILE, which the
// script reads while the program runs. The file holds little-endian 64-bit words: the wall
// clock of the first frame shown (nanoseconds since the epoch), then one count per way in
// the order of kWays.
//
// It also stands in for the X server's video-mode list where the server has none (Xvfb):
// xgalaga reads the first mode of the list without checking that there is one.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

enum Way {
    RenderPresent,
    UpdateWindowSurface,
    GlSwapWindow,
    Flip,
    GlSwapBuffers,
    UpdateRects,
    GlxSwapBuffers,
    XSyncCall,
    XFlushCall,
    XPendingCall,
    kWays
};

std::atomic<uint64_t>* Counters() {
    static std::atomic<uint64_t>* words = [] {
        const char* path = std::getenv("FRAME_COUNTER_FILE");
        if (!path) return static_cast<std::atomic<uint64_t>*>(nullptr);
        const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return static_cast<std::atomic<uint64_t>*>(nullptr);
        const size_t size = sizeof(uint64_t) * (kWays + 1);
        void* map = ftruncate(fd, off_t(size)) == 0
                        ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                        : MAP_FAILED;
        close(fd);
        return map == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(map);
    }();
    return words;
}

void Count(Way way) {
    std::atomic<uint64_t>* words = Counters();
    if (!words) return;
    if (words[0].load(std::memory_order_relaxed) == 0) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        uint64_t none = 0;
        words[0].compare_exchange_strong(
            none, uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec));
    }
    words[1 + way].fetch_add(1, std::memory_order_relaxed);
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// XF86VidModeModeInfo, as the X headers lay it out.
struct ModeInfo {
    unsigned int dotclock;
    unsigned short hdisplay, hsyncstart, hsyncend, htotal, hskew;
    unsigned short vdisplay, vsyncstart, vsyncend, vtotal;
    unsigned int flags;
    int privsize;
    int* priv;
};

}  // namespace

// The signatures the programs call, with the libraries' own types as plain pointers.
extern "C" {
void SDL_RenderPresent(void* renderer) {
    static auto next = Next<void (*)(void*)>("SDL_RenderPresent");
    Count(RenderPresent);
    if (next) next(renderer);
}
int SDL_UpdateWindowSurface(void* window) {
    static auto next = Next<int (*)(void*)>("SDL_UpdateWindowSurface");
    Count(UpdateWindowSurface);
    return next ? next(window) : -1;
}
void SDL_GL_SwapWindow(void* window) {
    static auto next = Next<void (*)(void*)>("SDL_GL_SwapWindow");
    Count(GlSwapWindow);
    if (next) next(window);
}
int SDL_Flip(void* screen) {
    static auto next = Next<int (*)(void*)>("SDL_Flip");
    Count(Flip);
    return next ? next(screen) : -1;
}
void SDL_GL_SwapBuffers() {
    static auto next = Next<void (*)()>("SDL_GL_SwapBuffers");
    Count(GlSwapBuffers);
    if (next) next();
}
void SDL_UpdateRects(void* screen, int count, void* rects) {
    static auto next = Next<void (*)(void*, int, void*)>("SDL_UpdateRects");
    Count(UpdateRects);
    if (next) next(screen, count, rects);
}
void glXSwapBuffers(void* display, unsigned long drawable) {
    static auto next = Next<void (*)(void*, unsigned long)>("glXSwapBuffers");
    Count(GlxSwapBuffers);
    if (next) next(display, drawable);
}
int XSync(void* display, int discard) {
    static auto next = Next<int (*)(void*, int)>("XSync");
    Count(XSyncCall);
    return next ? next(display, discard) : 0;
}
int XFlush(void* display) {
    static auto next = Next<int (*)(void*)>("XFlush");
    Count(XFlushCall);
    return next ? next(display) : 0;
}
int XPending(void* display) {
    static auto next = Next<int (*)(void*)>("XPending");
    Count(XPendingCall);
    return next ? next(display) : 0;
}
int XF86VidModeGetAllModeLines(void* display, int screen, int* count, ModeInfo*** modes) {
    static auto next = Next<int (*)(void*, int, int*, ModeInfo***)>("XF86VidModeGetAllModeLines");
    if (next && next(display, screen, count, modes) && *count > 0) return 1;
    // One mode, the screen's (the caller frees the list with XFree, which is free()).
    static auto width = Next<int (*)(void*, int)>("XDisplayWidth");
    static auto height = Next<int (*)(void*, int)>("XDisplayHeight");
    auto** list = static_cast<ModeInfo**>(std::calloc(2, sizeof(ModeInfo*) + sizeof(ModeInfo)));
    if (!list) return 0;
    auto* mode = reinterpret_cast<ModeInfo*>(list + 2);
    list[0] = mode;
    mode->hdisplay = mode->htotal = static_cast<unsigned short>(width ? width(display, screen) : 0);
    mode->vdisplay = mode->vtotal =
        static_cast<unsigned short>(height ? height(display, screen) : 0);
    *count = 1;
    *modes = list;
    return 1;
}
}
