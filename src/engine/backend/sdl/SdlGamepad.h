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
//
// A gamecontrollerdb.txt is read once, in one pass, into an index by GUID; a mapping goes
// to SDL only when a joystick it fits is plugged in (SDL's own list is searched through
// for every mapping added, so handing it a large file whole takes time that grows with
// the square of its size). A file beyond kMaxMappingBytes is skipped with a log line.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

    // The largest mapping file read (the community's whole file is well under 1 MiB).
    static constexpr uint64_t kMaxMappingBytes = 4ull << 20;
    // The mappings in `text` for `platform` ("Linux"), as SDL reads a file: a line with
    // the platform's `platform:` field, the last line for a GUID winning. Keyed by
    // MappingKey of their GUID. One pass over the text.
    using Mappings = std::unordered_map<std::string, std::vector<std::string>>;
    static Mappings ReadMappings(std::string_view text, std::string_view platform);
    // A GUID as the index keys it: lower case, without the CRC and the version SDL may
    // leave out when it matches a mapping to a pad. Empty for text that is no GUID.
    static std::string MappingKey(std::string_view guid);

private:
    SdlGamepad() = default;
    void LoadMappings(const std::string& path);
    // Hands SDL our mapping for the joystick at `index`, if it has none and we have one;
    // true when it is a pad now.
    bool AddMappingFor(int index);
    void OpenPad(int index, const Deliver& deliver);

    std::map<int32_t, _SDL_GameController*> pads_;  // by SDL's instance id
    Mappings mappings_;                             // from our files, not yet given to SDL
};

}  // namespace eng
