#pragma once
// The game's icon, drawn from its own ship model: the player's fighter, nose up and
// banked a little, on a round deep-space badge; outside the badge the icon is clear.
//
// RenderGameIcon draws it with the off-screen renderer (no display needed) at a
// large size and shrinks it by averaging, so small icons stay smooth. Drawing makes
// a scene of its own: call it while no other scene exists (before the game's scene
// is built), since a new scene restarts the clock and becomes the current one.
//
// ExportIcons writes the freedesktop icon-theme layout the installer copies into
// share/icons/hicolor: DIR/<N>x<N>/apps/velkaro.png for each size in kIconSizes.

#include <array>
#include <string>

#include "engine/render/Image.h"

namespace app {

inline constexpr std::array<int, 7> kIconSizes = {16, 32, 48, 64, 128, 256, 512};

// An RGBA icon of `size` x `size` pixels (16..1024); empty, with a log line, when
// the renderer cannot be made.
eng::Image RenderGameIcon(int size);

// Writes every size into `directory` (made when missing). False, with a log line,
// when a file cannot be written.
bool ExportIcons(const std::string& directory);

}  // namespace app
