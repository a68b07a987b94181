/*
 * Turns SDL's controller and joystick events into PlatformEvents, and gives SDL extra mappings
 * only for joysticks it cannot read by itself. Open starts the subsystem and fills mappings_ from
 * up to two files; AddMappingFor then moves entries from there to SDL, for joysticks present at
 * start and for those Handle sees arrive. A pad enters pads_ through OpenPad under its instance
 * id, and leaves it on removal or in the destructor.
 */
#include "engine/backend/sdl/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/KeyInput.h"

namespace eng {
namespace {

constexpr const char* kMappingFile = "gamecontrollerdb.txt";

// Searched by ButtonFromSdl. A button left out, such as the guide button or a stick click, becomes
// -1 there and Handle drops it.
constexpr std::pair<int, PadButton> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
};

// Only the sticks: the triggers are axes to SDL too, and their motion is dropped for want of an
// entry.
constexpr std::pair<int, PadAxis> kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
};

// The same text but for the letters' case (ASCII).
bool SameLetters(std::string_view a, std::string_view b) {
    // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    // The sizes are compared first because this form of std::equal reads as many characters of b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// SDL may have no name for a pad, and a std::string must not be built from null.
std::string PadName(SDL_GameController* pad) {
    const char* name = pad ? SDL_GameControllerName(pad) : nullptr;
    return name ? name : "unnamed pad";
}

}  // namespace

// Failure returns before an object exists, so the destructor's SDL_QuitSubSystem only ever answers
// a start that succeeded. The files are indexed before the joysticks are walked, since that walk
// looks them up.
std::unique_ptr<SdlGamepad> SdlGamepad::Open(const std::string& dataDirectory) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Write(std::string("Gamepad: SDL cannot start its game controllers (") +
                   SDL_GetError() + "); playing with keyboard, mouse and touch only");
        return nullptr;
    }
    // SDL has its own database and the two variables already; our files come on top.
    auto pads = std::unique_ptr<SdlGamepad>(new SdlGamepad());
    if (!dataDirectory.empty())
        pads->LoadMappings((std::filesystem::path(dataDirectory) / kMappingFile).string());
    // The program's directory is read second, so for a GUID in both files its line reaches SDL
    // last and wins. SDL allocates the path, hence SDL_free, and may return null.
    if (char* base = SDL_GetBasePath()) {
        pads->LoadMappings((std::filesystem::path(base) / kMappingFile).string());
        SDL_free(base);
    }
    // The joysticks plugged in already: their arrival may have been read before.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) pads->AddMappingFor(i);
    return pads;
}

SdlGamepad::~SdlGamepad() {
    // Pads are closed while the subsystem that owns them still runs.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Two hex digits make a byte, so bytes 2 and 3 are characters 4 to 7: a GUID starting "0300AB12"
// gets a key starting "03000000". GUIDs that differ only in the zeroed bytes or in case share one
// key.
std::string SdlGamepad::MappingKey(std::string_view guid) {
    if (guid.size() != 32) return "";
    std::string key(guid);
    for (char& c : key) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    key.replace(4, 4, "0000");   // bytes 2 and 3: the CRC of the pad's name
    key.replace(24, 4, "0000");  // bytes 12 and 13: a USB pad's version
    return key;
}

SdlGamepad::Mappings SdlGamepad::ReadMappings(std::string_view text, std::string_view platform) {
    constexpr std::string_view kPlatformField = "platform:";
    Mappings mappings;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Moves on before any of the checks below can skip the line, so each pass advances. After
        // a last line without a newline, at is one past the size and the loop ends.
        at = end + 1;
        // LoadMappings reads in binary, so a file with CRLF line ends still has its carriage
        // returns here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const size_t field = line.find(kPlatformField);
        if (field == std::string_view::npos) continue;
        const size_t from = field + kPlatformField.size();
        const size_t comma = line.find(',', from);
        // The platform value must end in a comma, which also guarantees that the search for the
        // GUID's end below finds one.
        if (comma == std::string_view::npos) continue;
        const std::string_view linePlatform = line.substr(from, comma - from);
        if (!SameLetters(linePlatform, platform)) continue;
        const std::string_view guid = line.substr(0, line.find(','));
        const std::string key = MappingKey(guid);
        if (key.empty()) continue;
        // The same GUID again replaces its line; others that only key alike stay beside it
        // (SDL picks among them).
        std::vector<std::string>& lines = mappings[key];
        // Compares the whole GUID at the start of each kept line, with the CRC and version that
        // the key leaves out.
        auto same = std::find_if(lines.begin(), lines.end(), [&](const std::string& kept) {
            return kept.size() > guid.size() && kept[guid.size()] == ',' &&
                   SameLetters(std::string_view(kept).substr(0, guid.size()), guid);
        });
        if (same != lines.end())
            *same = std::string(line);
        else
            lines.emplace_back(line);
    }
    return mappings;
}

void SdlGamepad::LoadMappings(const std::string& path) {
    std::error_code error;
    // Having no such file is normal and goes unlogged. The error_code forms report trouble without
    // throwing.
    if (!std::filesystem::is_regular_file(path, error)) return;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxMappingBytes) {
        Log::Write("Gamepad: " + path + " is larger than " +
                   std::to_string(kMaxMappingBytes >> 20) + " MiB; its mappings are skipped");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // Sized from the check above; if the file yields fewer bytes than that, the read fails and
    // none of it is used.
    std::string text(size_t(size), '\0');
    if (!in.read(text.data(), std::streamsize(text.size()))) {
        Log::Write("Gamepad: cannot read the mappings in " + path);
        return;
    }
    Mappings read = ReadMappings(text, SDL_GetPlatform());
    size_t count = 0;
    // A key already filled by an earlier file gets these lines added behind the old ones. The
    // count covers this file alone.
    for (auto& [key, lines] : read) {
        count += lines.size();
        std::vector<std::string>& kept = mappings_[key];
        kept.insert(kept.end(), lines.begin(), lines.end());  // later ones win in SDL
    }
    Log::Write("Gamepad: " + std::to_string(count) + " new mappings from " + path);
}

bool SdlGamepad::AddMappingFor(int index) {
    // A joystick SDL can already map keeps that mapping, and ours stays in the index unused.
    if (mappings_.empty() || SDL_IsGameController(index)) return false;
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    const auto it = mappings_.find(MappingKey(guid));
    if (it == mappings_.end()) return false;
    // Every line under the key goes over, as they may differ in CRC or version. The entry is then
    // erased, so the same lines are not handed to SDL twice.
    for (const std::string& line : it->second) SDL_GameControllerAddMapping(line.c_str());
    mappings_.erase(it);
    return SDL_IsGameController(index);
}

void SdlGamepad::OpenPad(int index, const Deliver& deliver) {
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad) {
        Log::Write(std::string("Gamepad: cannot open a pad (") + SDL_GetError() + ")");
        return;
    }
    // The index is only a place in SDL's current list and shifts as joysticks come and go; the
    // instance id stays with the pad while it is connected, and removal events carry it.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {  // reported twice: once open is enough
        SDL_GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
    Log::Write("Gamepad: " + PadName(pad) + " connected");
    deliver(PlatformEvent::Code(PlatformEvent::Kind::PadAdded, id));
}

int SdlGamepad::ButtonFromSdl(int sdlButton) {
    for (auto [sdl, button] : kButtons)
        if (sdl == sdlButton) return int(button);
    return -1;
}

int SdlGamepad::AxisFromSdl(int sdlAxis) {
    for (auto [sdl, axis] : kAxes)
        if (sdl == sdlAxis) return int(axis);
    return -1;
}

// True means the event was of a kind handled here, even if nothing was delivered, as for an
// unmapped button.
bool SdlGamepad::Handle(const SDL_Event& event, const Deliver& deliver) {
    using Kind = PlatformEvent::Kind;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an arrival, which is a device index; for the removal below it is an instance id.
            OpenPad(event.cdevice.which, deliver);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(event.cdevice.which);
            // A pad that was never opened, or is closed already, has nothing to report.
            if (it == pads_.end()) return true;
            Log::Write("Gamepad: " + PadName(it->second) + " disconnected");
            SDL_GameControllerClose(it->second);
            // Erased before delivery, so Count() no longer includes the pad when the receiver
            // hears of it.
            pads_.erase(it);
            deliver(PlatformEvent::Code(Kind::PadRemoved, event.cdevice.which));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int button = ButtonFromSdl(event.cbutton.button);
            if (button < 0) return true;
            for (const PlatformEvent& e :
                 PlatformEvent::ForPadButton(button, event.type == SDL_CONTROLLERBUTTONDOWN))
                deliver(e);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int axis = AxisFromSdl(event.caxis.axis);
            if (axis < 0) return true;
            // The range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1
            // and is clamped.
            float value = std::max(-1.0f, float(event.caxis.value) / 32767.0f);
            // SDL's y grows downward. A stick pushed fully up reads -32768, becomes -1 here and is
            // delivered as 1.
            bool vertical = axis == int(PadAxis::LeftY) || axis == int(PadAxis::RightY);
            deliver(PlatformEvent::Code(Kind::PadAxis, axis, vertical ? -value : value));
            return true;
        }
        case SDL_JOYDEVICEADDED:
            // A mapping of ours for it goes to SDL now, and the pad opens (whether SDL
            // reports it as a controller again or not: a pad is opened once).
            if (AddMappingFor(event.jdevice.which)) OpenPad(event.jdevice.which, deliver);
            // Asked after our mapping had its chance, so only a joystick that neither SDL nor our
            // files can map is logged.
            if (!SDL_IsGameController(event.jdevice.which)) {
                const char* name = SDL_JoystickNameForIndex(event.jdevice.which);
                Log::Write(std::string("Gamepad: ") + (name ? name : "a joystick") +
                           " has no game-controller mapping; add one to " + kMappingFile +
                           " in the data directory");
            }
            return true;
        default:
            return false;
    }
}

}  // namespace eng
