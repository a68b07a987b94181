#include "engine/backend/sdl/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/KeyInput.h"

namespace eng {
namespace {

constexpr const char* kMappingFile = "gamecontrollerdb.txt";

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

constexpr std::pair<int, PadAxis> kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
};

std::string PadName(SDL_GameController* pad) {
    const char* name = pad ? SDL_GameControllerName(pad) : nullptr;
    return name ? name : "unnamed pad";
}

}  // namespace

std::unique_ptr<SdlGamepad> SdlGamepad::Open(const std::string& dataDirectory) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Write(std::string("Gamepad: SDL cannot start its game controllers (") +
                   SDL_GetError() + "); playing with keyboard, mouse and touch only");
        return nullptr;
    }
    // SDL has its own database and the two variables already; our files come on top.
    if (!dataDirectory.empty())
        LoadMappings((std::filesystem::path(dataDirectory) / kMappingFile).string());
    if (char* base = SDL_GetBasePath()) {
        LoadMappings((std::filesystem::path(base) / kMappingFile).string());
        SDL_free(base);
    }
    return std::unique_ptr<SdlGamepad>(new SdlGamepad());
}

SdlGamepad::~SdlGamepad() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepad::LoadMappings(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0)
        Log::Write("Gamepad: cannot read the mappings in " + path + " (" + SDL_GetError() + ")");
    else
        Log::Write("Gamepad: " + std::to_string(added) + " new mappings from " + path);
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

bool SdlGamepad::Handle(const SDL_Event& event, const Deliver& deliver) {
    using Kind = PlatformEvent::Kind;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
            if (!pad) {
                Log::Write(std::string("Gamepad: cannot open a pad (") + SDL_GetError() + ")");
                return true;
            }
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id)) {  // reported twice: once open is enough
                SDL_GameControllerClose(pad);
                return true;
            }
            pads_[id] = pad;
            Log::Write("Gamepad: " + PadName(pad) + " connected");
            deliver(PlatformEvent::Code(Kind::PadAdded, id));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(event.cdevice.which);
            if (it == pads_.end()) return true;
            Log::Write("Gamepad: " + PadName(it->second) + " disconnected");
            SDL_GameControllerClose(it->second);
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
            float value = std::max(-1.0f, float(event.caxis.value) / 32767.0f);
            bool vertical = axis == int(PadAxis::LeftY) || axis == int(PadAxis::RightY);
            deliver(PlatformEvent::Code(Kind::PadAxis, axis, vertical ? -value : value));
            return true;
        }
        case SDL_JOYDEVICEADDED:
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
