#pragma once
// Routes the pointer to the interface: presses, drags, releases and clicks, for every touch
// and for the mouse; and the pointer-over-control test.
//
// One EventSystem per scene. The platform calls EventSystem::ProcessFrame() at frame step 1,
// right after it has written this frame's touches and mouse into eng::Input, so that every
// interface handler has run before the game's per-frame steps read the pointer.
//
// Rules:
//   - A pointer going down hits the topmost raycast target under it (see IsPointerOverControl)
//     and presses the control that target belongs to (the nearest Button, Toggle, Slider or
//     Scrollbar at or above it). A control that is not interactable takes the press and does
//     nothing with it; a press on a plain panel goes nowhere.
//   - Sliders and scroll bars follow their pointer from the press on. Any other press inside a
//     scroll view turns into scrolling once the pointer has moved dragThreshold away; the
//     press then ends without a click.
//   - Releasing over the control that was pressed clicks it (Button::Press, Toggle::OnClick).
//     A press that went down and came up between two frames (Input::TakeBriefPresses)
//     goes down and up in the same frame, so a quick click or tap is not lost.
//   - The mouse wheel scrolls the scroll view under the mouse (wheelStep reference units a
//     notch), or moves the scroll bar under it.
//   - Then the keyboard and the gamepad move the focus (FocusNavigator.h); a pointer press
//     hides it.
//   - Touches are told apart by finger id; the mouse is pointer −1 and its left button. The
//     mouse also highlights the control under it while no button is held.
// Positions are screen pixels with the origin at the bottom left (as in Input.h).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/FocusNavigator.h"

namespace eng {

class Object;
class Scene;
class Selectable;
class ScrollView;

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    static constexpr int64_t kMousePointer = -1;

    // Reference units a press may wander before it becomes a scroll.
    float dragThreshold = 18;
    // Reference units one notch of the mouse wheel scrolls.
    float wheelStep = 120;

    FocusNavigator& Focus() { return focus_; }

    // The event system of the current scene (the newest one), or null.
    static EventSystem* Current();
    // Starts the frame's key presses (KeyInput::BeginFrame) and processes this frame's
    // input with the current event system, if there is one.
    static void ProcessFrame();
    void Process();

    // True when that pointer (a touch's finger id, or kMousePointer) is down or, for the
    // mouse, present, and its position is over an active raycast target of an active canvas
    // of the current scene: a UiImage or Text marked raycastTarget, a control, or a scroll
    // view. Content clipped away by a scroll view does not count. A finger id that is not
    // touching the screen gives false.
    static bool IsPointerOverControl(int64_t pointerId);

    // The topmost raycast target under a screen position, or null.
    static Object* RaycastAt(const Scene& scene, Vec2 position);
    // Lays out every active scroll view of the scene's canvases.
    static void LayoutScrollViews(const Scene& scene);

private:
    struct Pointer {
        int64_t id = 0;
        Vec2 start;
        Vec2 last;
        Ref<Selectable> pressed;
        Ref<ScrollView> scroll;
        bool scrolling = false;
        bool moved = false;
    };

    void Down(int64_t id, Vec2 position);
    void Move(Pointer& p, Vec2 position);
    void Up(Pointer& p);
    void Hover(Vec2 position, bool mousePresent);
    void Wheel(Vec2 position, float notches);
    Pointer* Find(int64_t id);

    std::vector<Pointer> pointers_;
    Ref<Selectable> hovered_;
    bool mouseWasDown_ = false;
    FocusNavigator focus_;
};

}  // namespace eng
