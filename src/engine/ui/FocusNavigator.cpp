#include "engine/ui/FocusNavigator.h"

#include <algorithm>

#include "engine/input/KeyBindings.h"
#include "engine/input/KeyInput.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {

void Collect(Object& o, std::vector<Selectable*>& out) {
    if (!o.ActiveSelf() || o.IsDestroying()) return;
    for (const auto& c : o.Components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsInteractable())
            out.push_back(s);
    for (Object* child : o.Children())
        if (!child->Get<Canvas>()) Collect(*child, out);
}

bool IsWithin(const Object* o, const Object& ancestor) {
    for (; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

using Ask = FocusNavigator::Command;

// What a press asks of the navigator: the bound directions and Activate (KeyBindings.h),
// and the keys the navigator keeps for itself (Tab, Space).
Ask AskOf(const KeyPress& p) {
    const std::optional<Action> action =
        p.pad ? KeyBindings::ActionOf(PadButton(p.code)) : KeyBindings::ActionOf(Key(p.code));
    if (action) {
        switch (*action) {
            case Action::Up:
                return Ask::Up;
            case Action::Down:
                return Ask::Down;
            case Action::Left:
                return Ask::Left;
            case Action::Right:
                return Ask::Right;
            case Action::Activate:
                return Ask::Activate;
            default:
                return Ask::None;
        }
    }
    if (p.pad) return Ask::None;
    switch (Key(p.code)) {
        case Key::Tab:
            return p.shift ? Ask::Previous : Ask::Next;
        case Key::Space:
            return Ask::Activate;
        default:
            return Ask::None;
    }
}

}  // namespace

bool FocusNavigator::IsOffered(const Selectable* s, const Scene& scene) {
    if (!s || !s->IsInteractable()) return false;
    UiBox r = UiRect::ScreenRectOf(s->GetObject());
    return r.width > 0 && r.height > 0 &&
           IsWithin(EventSystem::RaycastAt(scene, r.Center()), s->GetObject());
}

std::vector<Selectable*> FocusNavigator::Controls(const Scene& scene) {
    std::vector<Selectable*> all;
    for (Canvas* canvas : Canvas::ActiveCanvases(scene)) Collect(canvas->GetObject(), all);

    struct Placed {
        Selectable* control;
        UiBox rect;
    };
    std::vector<Placed> reachable;
    for (Selectable* s : all)
        if (IsOffered(s, scene)) reachable.push_back({s, UiRect::ScreenRectOf(s->GetObject())});

    // Reading order: the highest first; a control whose centre lies within the height of
    // the first control of a row joins that row; each row from the left.
    std::stable_sort(reachable.begin(), reachable.end(), [](const Placed& a, const Placed& b) {
        return a.rect.Center().y > b.rect.Center().y;
    });
    std::vector<Selectable*> ordered;
    for (size_t i = 0; i < reachable.size();) {
        const UiBox& first = reachable[i].rect;
        size_t end = i + 1;
        while (end < reachable.size() && reachable[end].rect.Center().y >= first.y) ++end;
        std::stable_sort(reachable.begin() + std::ptrdiff_t(i),
                         reachable.begin() + std::ptrdiff_t(end),
                         [](const Placed& a, const Placed& b) { return a.rect.x < b.rect.x; });
        for (size_t k = i; k < end; ++k) ordered.push_back(reachable[k].control);
        i = end;
    }
    return ordered;
}

Selectable* FocusNavigator::Focused() const {
    Selectable* s = focused_.get();
    return s && s->IsFocused() ? s : nullptr;
}

void FocusNavigator::PointerUsed() {
    shown_ = false;
    SetFocus(nullptr);
    opened_.clear();
}

void FocusNavigator::SetFocus(Selectable* s) {
    Selectable* before = focused_.get();
    if (before && before != s) before->SetFocused(false);
    focused_ = s;
    if (s) s->SetFocused(true);
}

void FocusNavigator::Move(int step, const std::vector<Selectable*>& controls) {
    if (controls.empty()) return;
    auto at = std::find(controls.begin(), controls.end(), focused_.get());
    int n = int(controls.size());
    int i = at == controls.end() ? 0 : (int(at - controls.begin()) + step + n) % n;
    SetFocus(controls[size_t(i)]);
}

void FocusNavigator::Process(const Scene& scene) {
    const std::vector<KeyPress>& presses = KeyInput::Presses();
    if (holdWhile && holdWhile()) return;
    if (suspendWhile && suspendWhile()) {
        // Keys in use elsewhere still count as keys in use: the focus shows once it can.
        if (!presses.empty()) shown_ = true;
        SetFocus(nullptr);
        return;
    }
    bool asked = std::any_of(presses.begin(), presses.end(),
                             [](const KeyPress& p) { return !p.taken && AskOf(p) != Ask::None; });
    if (!asked && !shown_ && !focused_) return;  // nothing to do: the usual pointer-only frame
    if (!presses.empty()) shown_ = true;
    // No key for the navigator: only whether the focused control is still there.
    if (!asked && shown_ && IsOffered(focused_.get(), scene)) return;

    std::vector<Selectable*> controls = Controls(scene);
    auto valid = [&controls, this] {
        return std::find(controls.begin(), controls.end(), focused_.get()) != controls.end();
    };
    for (size_t i = 0; i < presses.size(); ++i) {
        const KeyPress& p = presses[i];
        Ask ask = p.taken ? Ask::None : AskOf(p);
        if (ask == Ask::None) continue;
        if (!valid()) {
            // The first key only shows the focus; Space is left to the game then.
            SetFocus(Default(controls));
            if (controls.empty() || (!p.pad && Key(p.code) == Key::Space)) continue;
            KeyInput::MarkTaken(i);
            continue;
        }
        if (Handle(ask, controls, scene)) KeyInput::MarkTaken(i);
        if (suspendWhile && suspendWhile()) {  // what it pressed started the game again
            SetFocus(nullptr);
            return;
        }
    }
    if (!valid()) SetFocus(shown_ ? Default(controls) : nullptr);
}

void FocusNavigator::Prefer(Selectable* s, bool show) {
    preferred_ = s;
    if (!show) return;
    // At once, so that the very next key already moves on from it.
    shown_ = true;
    SetFocus(s);
}

Selectable* FocusNavigator::Default(const std::vector<Selectable*>& controls) {
    // A control a panel asked for as it opened.
    if (Selectable* s = preferred_.get()) {
        preferred_ = nullptr;
        if (std::find(controls.begin(), controls.end(), s) != controls.end()) return s;
    }
    // Back to the control that opened what has just closed, else the first.
    for (size_t i = opened_.size(); i-- > 0;) {
        Selectable* s = opened_[i].get();
        if (std::find(controls.begin(), controls.end(), s) == controls.end()) continue;
        opened_.erase(opened_.begin() + std::ptrdiff_t(i), opened_.end());
        return s;
    }
    return controls.empty() ? nullptr : controls.front();
}

bool FocusNavigator::Handle(Command command, std::vector<Selectable*>& controls,
                            const Scene& scene) {
    Selectable* focused = focused_.get();
    auto* slider = dynamic_cast<Slider*>(focused);
    auto* bar = dynamic_cast<Scrollbar*>(focused);
    switch (command) {
        case Command::Next:
            Move(1, controls);
            return true;
        case Command::Previous:
            Move(-1, controls);
            return true;
        case Command::Left:
        case Command::Right:
            if (slider) {
                slider->SetValue(slider->Value() +
                                 (command == Command::Right ? sliderStep : -sliderStep));
                return true;
            }
            Move(command == Command::Right ? 1 : -1, controls);
            return true;
        case Command::Up:
        case Command::Down: {
            int step = command == Command::Down ? 1 : -1;
            if (bar) {
                // Down shows more of what follows: the bar's value goes towards 0.
                float before = bar->Value();
                bar->SetValue(before - float(step) * std::max(bar->size * 0.5f, 0.05f));
                if (bar->Value() != before) return true;
            }
            Move(step, controls);
            return true;
        }
        case Command::Activate:
            // What a tap does: a button's press, a toggle's tap, a text field's editing.
            if (focused) focused->OnClick();
            // What it opened or closed decides what is offered next; a control that is
            // covered now gets the focus back when what covers it goes.
            controls = Controls(scene);
            if (focused && std::find(controls.begin(), controls.end(), focused) == controls.end())
                opened_.push_back(focused);
            return true;
        case Command::None:
            return false;
    }
    return false;
}

}  // namespace eng
