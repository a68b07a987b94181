#include "engine/backend/sdl/SdlLinkOpener.h"

#include <string>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"

namespace eng {

void SdlLinkOpener::Install() {
    LinkOpener::SetOpener([](const std::string& url) {
        // A headless run never starts SDL's video: there is no desktop to open a browser on.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            Log::Write("SdlLinkOpener: no window in this run; not opened: " + url);
            return true;
        }
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Write(std::string("SdlLinkOpener: SDL_OpenURL failed: ") + SDL_GetError());
        return false;
    });
}

}  // namespace eng
