#include "engine/ui/EventSystem.h"
#include "engine/core/Context.h"

#include <algorithm>
#include <optional>

#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {

// The current game's systems.
struct EventSystems {
    std::vector<EventSystem*> all;
};
std::vector<EventSystem*>& Registry() {
    return Context::Current().Get<EventSystems>().all;
}

bool IsRaycastTarget(const Object& o) {
    for (const auto& c : o.Components()) {
        Component* p = c.get();
        if (auto* image = dynamic_cast<UiImage*>(p); image && image->raycastTarget) return true;
        if (auto* text = dynamic_cast<Text*>(p); text && text->raycastTarget) return true;
        if (dynamic_cast<Selectable*>(p) || dynamic_cast<ScrollView*>(p)) return true;
    }
    return false;
}

// Depth first in drawing order; the last hit is the topmost. `clip` is in reference units.
void Visit(const Object& o, const UiBox& parentRect, const std::optional<UiBox>& clip, Vec2 refPos,
           const Object*& hit) {
    // An inactive or dying object hides its whole subtree from the pointer.
    if (!o.ActiveSelf() || o.IsDestroying()) return;
    UiBox rect = UiRect::ReferenceRectIn(o, parentRect);
    bool inClip = !clip || clip->Contains(refPos);
    // Missing this object does not end the walk: children may reach outside their parent's
    // rectangle, and only a scroll view clips them.
    if (inClip && rect.Contains(refPos) && IsRaycastTarget(o)) hit = &o;
    std::optional<UiBox> childClip = clip;
    // The view itself was tested against the outer clip; its own rectangle limits only what is
    // below it. Nested views narrow the clip to the overlap.
    if (o.Get<ScrollView>()) childClip = clip ? clip->Intersect(rect) : rect;
    for (const Object* child : o.Children()) {
        if (child->Get<Canvas>()) continue;  // a canvas of its own is visited on its own
        Visit(*child, rect, childClip, refPos, hit);
    }
}

// Parents are laid out before their children, because an outer view moves the content that a
// nested view's rectangle depends on.
void LayoutBelow(Object& o) {
    if (!o.ActiveSelf() || o.IsDestroying()) return;
    if (ScrollView* view = o.Get<ScrollView>()) view->Layout();
    for (Object* child : o.Children()) LayoutBelow(*child);
}

// Searches from the object itself upwards and returns null for a null start. The canvas object is
// still checked, but nothing above it, so a control cannot claim hits from a canvas nested below
// it.
template <class T>
T* NearestUp(Object* o) {
    for (; o; o = o->Parent()) {
        if (T* t = o->Get<T>()) return t;
        if (o->Get<Canvas>()) break;
    }
    return nullptr;
}

// Is `o` the object of `ancestor` or below it?
bool IsWithin(const Object* o, const Object& ancestor) {
    for (; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

float ScaleAt(const Object& o) {
    const Canvas* c = UiRect::CanvasOf(o);
    return c ? c->Scale() : 1.0f;
}

}  // namespace

EventSystem::EventSystem() {
    Registry().push_back(this);
}

EventSystem::~EventSystem() {
    std::erase(Registry(), this);
}

// Walks the registry backwards so that the newest system of the current scene wins.
EventSystem* EventSystem::Current() {
    Scene* scene = Scene::Current();
    for (auto it = Registry().rbegin(); it != Registry().rend(); ++it)
        if (&(*it)->GetScene() == scene) return *it;
    return nullptr;
}

void EventSystem::ProcessFrame() {
    KeyInput::BeginFrame();
    if (EventSystem* es = Current()) es->Process();
}

Object* EventSystem::RaycastAt(const Scene& scene, Vec2 position) {
    const Object* hit = nullptr;
    // Canvases come in drawing order and share one `hit`, so a hit on a later canvas replaces one
    // from an earlier canvas. Dividing by the scale turns pixels into that canvas's reference
    // units.
    for (Canvas* canvas : Canvas::ActiveCanvases(scene)) {
        float s = canvas->Scale();
        Vec2 refPos = position / s;
        const Object& root = canvas->GetObject();
        // The canvas ignores its parent's rectangle; give it any.
        Visit(root, {}, std::nullopt, refPos, hit);
    }
    return const_cast<Object*>(hit);
}

void EventSystem::LayoutScrollViews(const Scene& scene) {
    for (Canvas* canvas : Canvas::ActiveCanvases(scene)) LayoutBelow(canvas->GetObject());
}

bool EventSystem::IsPointerOverControl(int64_t pointerId) {
    Scene* scene = Scene::Current();
    if (!scene) return false;
    Vec2 position;
    if (pointerId == kMousePointer) {
        position = Input::MousePosition().xy();
    } else {
        // Reads Input rather than pointers_, so the answer does not depend on whether Process has
        // handled this touch yet.
        const auto& touches = Input::Touches();
        auto it = std::find_if(touches.begin(), touches.end(),
                               [pointerId](const Touch& t) { return t.fingerId == pointerId; });
        if (it == touches.end()) return false;
        position = it->position;
    }
    return RaycastAt(*scene, position) != nullptr;
}

EventSystem::Pointer* EventSystem::Find(int64_t id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::Process() {
    LayoutScrollViews(GetScene());
    const std::vector<BriefPress> brief = Input::TakeBriefPresses();

    // Touches: new ones go down, known ones move, vanished ones come up.
    for (const Touch& t : Input::Touches()) {
        if (Pointer* p = Find(t.fingerId))
            Move(*p, t.position);
        else
            Down(t.fingerId, t.position);
    }
    for (size_t i = 0; i < pointers_.size();) {
        Pointer& p = pointers_[i];
        bool gone = p.id != kMousePointer &&
                    std::none_of(Input::Touches().begin(), Input::Touches().end(),
                                 [&p](const Touch& t) { return t.fingerId == p.id; });
        if (!gone) {
            ++i;
            continue;
        }
        Up(p);
        // Up may run handlers, but never touches pointers_; the index is still valid.
        pointers_.erase(pointers_.begin() + std::ptrdiff_t(i));
    }

    // The mouse: its left button is pointer −1.
    Vec2 mouse = Input::MousePosition().xy();
    bool down = Input::MouseButton();
    if (!down && mouseWasDown_) {
        if (Pointer* p = Find(kMousePointer)) {
            p->last = mouse;
            Up(*p);
        }
        std::erase_if(pointers_, [](const Pointer& p) { return p.id == kMousePointer; });
    }
    // Presses that went down and up between two frames: each goes down and up here, in
    // the order they came, so a quick click or tap still clicks.
    for (const BriefPress& b : brief) {
        if (Find(b.pointerId)) continue;  // that pointer is held again; it ends later
        Down(b.pointerId, b.down);
        Pointer& p = pointers_.back();
        p.last = b.up;
        Up(p);
        pointers_.pop_back();
    }
    if (down && !mouseWasDown_) {
        Down(kMousePointer, mouse);
    } else if (down) {
        if (Pointer* p = Find(kMousePointer)) Move(*p, mouse);
    }
    mouseWasDown_ = down;
    Hover(mouse, !down);

    if (float notches = Input::TakeWheel(); notches != 0) Wheel(mouse, notches);
    // The field being edited takes its text and every key before the focus moves on keys.
    if (TextField* field = TextField::Editing()) field->ProcessInput();
    focus_.Process(GetScene());
}

void EventSystem::Wheel(Vec2 position, float notches) {
    Object* hit = RaycastAt(GetScene(), position);
    if (ScrollView* view = NearestUp<ScrollView>(hit)) {
        view->ScrollBy(notches * wheelStep);
    } else if (Scrollbar* bar = NearestUp<Scrollbar>(hit)) {
        bar->SetValue(bar->Value() + notches * bar->size * 0.25f);
    }
}

void EventSystem::Down(int64_t id, Vec2 position) {
    focus_.PointerUsed();
    Pointer p;
    p.id = id;
    p.start = p.last = position;
    Object* hit = RaycastAt(GetScene(), position);
    TextField::PointerDownOn(hit);
    if (Selectable* s = NearestUp<Selectable>(hit); s && s->IsInteractable()) {
        p.pressed = s;
        s->OnPointerDown(position);
    }
    // Sliders and scroll bars keep their drags; anything else inside a view may scroll it.
    Selectable* pressed = p.pressed.get();
    if (!pressed || !pressed->CapturesDrag()) p.scroll = NearestUp<ScrollView>(hit);
    if (ScrollView* view = p.scroll.get()) view->StopGlide();  // a touch catches a glide
    pointers_.push_back(std::move(p));
}

void EventSystem::Move(Pointer& p, Vec2 position) {
    Vec2 delta = position - p.last;
    p.last = position;
    if (Selectable* s = p.pressed.get(); s && s->CapturesDrag()) {
        if (delta.x != 0 || delta.y != 0) s->OnDrag(position);
        return;
    }
    ScrollView* view = p.scroll.get();
    if (!view) return;
    if (!p.scrolling) {
        // The threshold is in reference units and positions are in pixels: 18 units at scale 0.5
        // make 9 pixels. Distance counts in any direction, though only the vertical part scrolls.
        float threshold = dragThreshold * ScaleAt(view->GetObject());
        if ((position - p.start).Length() < threshold) return;
        p.scrolling = true;
        // The control drops its pressed state and the pointer forgets it, so Up finds nothing to
        // click.
        if (Selectable* s = p.pressed.get()) s->CancelPress();
        p.pressed = nullptr;
        view->BeginDrag();
        delta = position - p.start;  // the way travelled so far counts too
    }
    view->DragBy(delta.y);
}

// Ends a scroll first, then releases the control and clicks it only if the pointer is still over
// it. Controls that capture drags get the release but no click.
void EventSystem::Up(Pointer& p) {
    if (ScrollView* view = p.scroll.get(); view && p.scrolling) view->EndDrag();
    Selectable* s = p.pressed.get();
    if (!s) return;
    s->OnPointerUp(p.last);
    // A fresh raycast, as the pointer may have left the control. The hit may be a child such as a
    // caption, hence the IsWithin test.
    Object* hit = RaycastAt(GetScene(), p.last);
    if (!s->CapturesDrag() && IsWithin(hit, s->GetObject())) s->OnClick();
}

// With the mouse button held, `mousePresent` is false and the highlight goes away. Controls are
// told only when the highlighted one changes.
void EventSystem::Hover(Vec2 position, bool mousePresent) {
    Selectable* now =
        mousePresent ? NearestUp<Selectable>(RaycastAt(GetScene(), position)) : nullptr;
    Selectable* before = hovered_.get();
    if (now == before) return;
    if (before) before->SetHighlighted(false);
    if (now) now->SetHighlighted(true);
    hovered_ = now;
}

}  // namespace eng
