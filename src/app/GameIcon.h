#pragma once
// The game's icon, drawn from its own ship model: the player's fighter, nose up and
// banked a little, on a round deep-space badge; outside the badge the icon is clear.
//
// RenderGameIcon draws it with the off-screen renderer (no display needed) at a
// large size and shrinks it by averaging, so small icons stay smooth. Drawing makes
// a scene of its own: call it while no other scene exists (before the game's scene
// is built), since a new scene restarts the clock and becomes the current one. It
// leaves Screen alone, so it may run on a thread of its own while the window opens.
//
// ExportIcons writes the freedesktop icon-theme layout the installer copies into
// share/icons/hicolor: DIR/<N>x<N>/apps/velkaro.png for each size in kIconSizes.

#include <array>
#include <string>

#include "engine/render/Image.h"

namespace app {

inline constexpr std::array<int, 7> kIconSizes = {16, 32, 48, 64, 128, 256, 512};

// The icons of the web page and its manifest: the badge as it is (clear outside), and
// opaque squares for home screens, "maskable" ones with the badge inside the middle 80 %
// (the circle a phone's mask never cuts into) and Apple's touch icon nearly filling its
// square.
struct WebIcon {
    const char* file;
    int size;
    bool opaque;       // the badge on a square of deep space
    float badgeShare;  // of the square's side, for an opaque icon
};
inline constexpr std::array<WebIcon, 7> kWebIcons = {{
    {"icon-192.png", 192, false, 1},
    {"icon-512.png", 512, false, 1},
    {"maskable-192.png", 192, true, 0.8f},
    {"maskable-512.png", 512, true, 0.8f},
    {"apple-touch-icon.png", 180, true, 0.94f},
    {"favicon-16.png", 16, false, 1},
    {"favicon-32.png", 32, false, 1},
}};

// Writes kWebIcons into `directory` (made when missing). False, with a log line, when
// a file cannot be written.
bool ExportWebIcons(const std::string& directory);

// An RGBA icon of `size` x `size` pixels (16..1024); empty, with a log line, when
// the renderer cannot be made.
eng::Image RenderGameIcon(int size);

// Writes every size into `directory` (made when missing). False, with a log line,
// when a file cannot be written.
bool ExportIcons(const std::string& directory);

}  // namespace app
