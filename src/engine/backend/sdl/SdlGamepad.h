#pragma once
// Gamepads through SDL's game-controller interface, as PlatformEvents.
//
// Open starts SDL's game-controller subsystem. Pads are mapped by SDL's own database of
// controllers, plus what SDL reads from the SDL_GAMECONTROLLERCONFIG and
// SDL_GAMECONTROLLERCONFIG_FILE variables, plus a gamecontrollerdb.txt (the community's
// format, one mapping a line) in the game's data directory or beside the program, when
// there is one. A pad plugged in (also one present at start, which SDL reports the same
// way) is opened and delivered as PadAdded; pulled out, closed and delivered as PadRemoved.
// Its buttons and axes become PadDown/PadUp (the B button is the back key too) and PadAxis
// with the sticks' y turned to point up. A joystick SDL has no mapping for is named in the
// log once and left alone.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/PlatformEvent.h"

// SDL's own types, so that this header needs no SDL header.
union SDL_Event;
struct _SDL_GameController;

namespace eng {

class SdlGamepad {
public:
    using Deliver = std::function<void(const PlatformEvent&)>;

    // Null, with a log line, when SDL cannot start its game controllers (the game plays on
    // without a pad). `dataDirectory` may be empty.
    static std::unique_ptr<SdlGamepad> Open(const std::string& dataDirectory);
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // Delivers what a controller event means; false for any other event.
    bool Handle(const SDL_Event& event, const Deliver& deliver);

    int Count() const { return int(pads_.size()); }

    // The engine's button and axis for SDL's, -1 for one the game does not use.
    static int ButtonFromSdl(int sdlButton);
    static int AxisFromSdl(int sdlAxis);

private:
    SdlGamepad() = default;
    static void LoadMappings(const std::string& path);

    std::map<int32_t, _SDL_GameController*> pads_;  // by SDL's instance id
};

}  // namespace eng
