#pragma once
// Finding interface elements by name, the way the game and the harness do.
//
// Hierarchy order is the root first, then its children depth first, inactive objects
// included. The harness verbs map onto these helpers:
//   press <name>            UiLookup::FindButton(scene, name) -> Button::Press(), or a
//                           text field's BeginEditing (a tap on it)
//   slider <name> <value>   UiLookup::FindSlider(scene, name) -> Slider::SetValue(value)
//   toggle <name> on|off    UiLookup::FindToggle(scene, name) -> UiLookup::Tap(toggle, on)
// or in one call each: Press, SetSlider, SetToggle, which say what happened.

#include <string_view>
#include <vector>

namespace eng {

class Button;
class Object;
class Scene;
class Slider;
class Toggle;

class UiLookup {
public:
    UiLookup() = delete;

    // `root` and all its descendants in hierarchy order, inactive ones included.
    static std::vector<Object*> Hierarchy(Object& root);
    // The first object in `root`'s hierarchy order with exactly this name, or null.
    static Object* FindInHierarchy(Object& root, std::string_view name);

    // The object of this name under the scene's canvases (all of them, active or not, in
    // creation order, each in hierarchy order). An active match wins over an inactive one.
    static Object* FindControl(const Scene& scene, std::string_view name);
    // The button of the object of this name, or the button it sits in (a caption's name
    // finds its button); null when there is none.
    static Button* FindButton(const Scene& scene, std::string_view name);
    // The same for a slider and a toggle.
    static Slider* FindSlider(const Scene& scene, std::string_view name);
    static Toggle* FindToggle(const Scene& scene, std::string_view name);

    enum class Outcome {
        Done,             // the control did it (or already was so)
        NotFound,         // no such control
        NotInteractable,  // inactive or disabled: nothing happened
        Refused,          // a toggle that is on in a group that cannot be switched off
    };
    // What a player's tap or drag would do.
    static Outcome Press(const Scene& scene, std::string_view name);
    static Outcome SetSlider(const Scene& scene, std::string_view name, float value);
    static Outcome SetToggle(const Scene& scene, std::string_view name, bool on);
    // Taps the toggle when its state differs from `on`.
    static Outcome Tap(Toggle& toggle, bool on);
    static const char* OutcomeName(Outcome outcome);
    // Whether an active control lies under something else on screen (a modal panel, a
    // page on a higher canvas): a tap at its centre would reach that instead. False for a
    // missing or hidden control, or one without a rectangle.
    static bool IsCovered(const Scene& scene, const Object* control);
};

}  // namespace eng
