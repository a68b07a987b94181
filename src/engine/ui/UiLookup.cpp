/*
 * Finds interface objects by name below the scene's canvases and works the controls they belong
 * to. FindControl turns a name into an object, and NearestUp climbs from there to the first one
 * carrying the wanted component, so the name of a button's label also reaches the button. The
 * acting methods report an Outcome, and nothing is stored between calls.
 */
#include "engine/ui/UiLookup.h"

#include <functional>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {

void Collect(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (Object* c : o.Children()) Collect(*c, out);
}

template <class T>
T* NearestUp(Object* o) {
    for (; o; o = o->Parent())
        if (T* t = o->Get<T>()) return t;
    return nullptr;
}

template <class T>
T* FindUp(const Scene& scene, std::string_view name) {
    return NearestUp<T>(UiLookup::FindControl(scene, name));
}

}  // namespace

std::vector<Object*> UiLookup::Hierarchy(Object& root) {
    std::vector<Object*> all;
    Collect(root, all);
    return all;
}

// Depth first, the object itself before its children. Unlike FindControl it also returns inactive
// objects and those being destroyed.
Object* UiLookup::FindInHierarchy(Object& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (Object* c : root.Children())
        if (Object* found = FindInHierarchy(*c, name)) return found;
    return nullptr;
}

// An active match on a later canvas wins over an inactive one found earlier; without an active
// match the first inactive one is returned.
Object* UiLookup::FindControl(const Scene& scene, std::string_view name) {
    Object* inactive = nullptr;
    for (const auto& owned : scene.Objects()) {
        Object& o = *owned;
        if (!o.Get<Canvas>() || o.IsDestroying()) continue;
        for (Object* found : Hierarchy(o)) {
            if (found->Name() != name || found->IsDestroying()) continue;
            if (found->ActiveInHierarchy()) return found;
            if (!inactive) inactive = found;
        }
    }
    return inactive;
}

Button* UiLookup::FindButton(const Scene& scene, std::string_view name) {
    return FindUp<Button>(scene, name);
}
Slider* UiLookup::FindSlider(const Scene& scene, std::string_view name) {
    return FindUp<Slider>(scene, name);
}
Toggle* UiLookup::FindToggle(const Scene& scene, std::string_view name) {
    return FindUp<Toggle>(scene, name);
}

UiLookup::Outcome UiLookup::Press(const Scene& scene, std::string_view name) {
    Button* b = FindButton(scene, name);
    if (!b) {
        // A text field is pressed as a tap on it: editing begins.
        TextField* field = FindUp<TextField>(scene, name);
        if (!field) return Outcome::NotFound;
        if (!field->IsInteractable()) return Outcome::NotInteractable;
        field->BeginEditing();
        return Outcome::Done;
    }
    return b->Press() ? Outcome::Done : Outcome::NotInteractable;
}

// Done means the value was handed over; it is not read back, as Tap does with a toggle.
UiLookup::Outcome UiLookup::SetSlider(const Scene& scene, std::string_view name, float value) {
    Slider* s = FindSlider(scene, name);
    if (!s) return Outcome::NotFound;
    if (!s->IsInteractable()) return Outcome::NotInteractable;
    s->SetValue(value);
    return Outcome::Done;
}

UiLookup::Outcome UiLookup::SetToggle(const Scene& scene, std::string_view name, bool on) {
    Toggle* t = FindToggle(scene, name);
    if (!t) return Outcome::NotFound;
    return Tap(*t, on);
}

// A toggle already in the wanted state is done without a click, even when it is not interactable.
// The state is read again after the click because the toggle may not have changed.
UiLookup::Outcome UiLookup::Tap(Toggle& toggle, bool on) {
    if (toggle.IsOn() == on) return Outcome::Done;
    if (!toggle.IsInteractable()) return Outcome::NotInteractable;
    toggle.OnClick();
    return toggle.IsOn() == on ? Outcome::Done : Outcome::Refused;
}

// Tests the centre point alone. A hit on the control or on something below it means uncovered, and
// hitting nothing counts as covered. A null or inactive control, or one without a UiRect, gives
// false.
bool UiLookup::IsCovered(const Scene& scene, const Object* control) {
    if (!control || !control->ActiveInHierarchy()) return false;
    const auto* rect = control->Get<UiRect>();
    if (!rect) return false;
    const Object* hit = EventSystem::RaycastAt(scene, rect->ScreenRect().Center());
    for (; hit; hit = hit->Parent())
        if (hit == control) return false;
    return true;
}

const char* UiLookup::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Done:
            return "done";
        case Outcome::NotFound:
            return "not found";
        case Outcome::NotInteractable:
            return "not interactable";
        case Outcome::Refused:
            return "refused";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace eng
