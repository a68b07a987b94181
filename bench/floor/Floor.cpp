// The floor of the measurements: the least a program pays to show a 540x960 window at
// 60 frames a second the way the game shows its frames (a window surface, presented each
// frame). It fills the surface once and presents it every frame until closed or, with
// an argument, for that many seconds.
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game: no GL in between
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 8, 10, 32));
    const Uint64 hz = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    for (Uint64 frame = 1;; ++frame) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) return 0;
        SDL_UpdateWindowSurface(window);
        const Uint64 due = start + frame * hz / 60;
        if (seconds > 0 && double(due - start) / double(hz) >= seconds) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (due > now) SDL_Delay(Uint32((due - now) * 1000 / hz));
    }
    SDL_Quit();
    return 0;
}
