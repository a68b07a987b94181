#include "engine/platform/PlatformEvent.h"

#include <iterator>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"

namespace eng {
namespace {

struct KindWord {
    PlatformEvent::Kind kind;
    const char* name;
};

constexpr KindWord kKindWords[] = {
    {PlatformEvent::Kind::PointerDown, "pointer-down"},
    {PlatformEvent::Kind::PointerMove, "pointer-move"},
    {PlatformEvent::Kind::PointerUp, "pointer-up"},
    {PlatformEvent::Kind::TouchDown, "touch-down"},
    {PlatformEvent::Kind::TouchMove, "touch-move"},
    {PlatformEvent::Kind::TouchUp, "touch-up"},
    {PlatformEvent::Kind::Back, "back"},
    {PlatformEvent::Kind::Background, "background"},
    {PlatformEvent::Kind::Foreground, "foreground"},
    {PlatformEvent::Kind::Close, "close"},
    {PlatformEvent::Kind::ScreenSize, "screen-size"},
};

}  // namespace

PlatformEvent PlatformEvent::Pointer(Kind kind, float x, float y) {
    PlatformEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

PlatformEvent PlatformEvent::Touch(Kind kind, int64_t finger, float x, float y) {
    PlatformEvent e = Pointer(kind, x, y);
    e.id = finger;
    return e;
}

PlatformEvent PlatformEvent::Simple(Kind kind) {
    PlatformEvent e;
    e.kind = kind;
    return e;
}

PlatformEvent PlatformEvent::Screen(int width, int height, float dpi) {
    PlatformEvent e;
    e.kind = Kind::ScreenSize;
    e.width = width;
    e.height = height;
    e.dpi = dpi;
    return e;
}

void PlatformEvent::Apply(AppLifecycle& lifecycle) const {
    switch (kind) {
        case Kind::PointerDown:
            Input::SetMouse({x, y}, true);
            break;
        case Kind::PointerMove:
            Input::SetMouse({x, y}, Input::MouseButton());
            break;
        case Kind::PointerUp:
            Input::SetMouse({x, y}, false);
            break;
        case Kind::TouchDown:
            Input::TouchDown(id, {x, y});
            break;
        case Kind::TouchMove:
            Input::TouchMove(id, {x, y});
            break;
        case Kind::TouchUp:
            Input::TouchUp(id);
            break;
        case Kind::Back:
            Input::PressBack();
            break;
        case Kind::Background:
            lifecycle.GoToBackground();
            break;
        case Kind::Foreground:
            lifecycle.ComeBack();
            break;
        case Kind::Close:
            lifecycle.GoToBackground();
            lifecycle.RequestQuit();
            break;
        case Kind::ScreenSize:
            if (width > 0 && height > 0) eng::Screen::Set(width, height, dpi);
            break;
    }
}

const char* PlatformEvent::KindName(Kind kind) {
    for (const KindWord& w : kKindWords)
        if (w.kind == kind) return w.name;
    return "?";
}

bool PlatformEvent::KindFromName(const std::string& name, Kind& out) {
    for (const KindWord& w : kKindWords)
        if (name == w.name) {
            out = w.kind;
            return true;
        }
    return false;
}

}  // namespace eng
