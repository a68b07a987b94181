#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Context.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
// The scene the current game runs.
struct CurrentScene {
    Scene* scene = nullptr;
};
Scene*& Running() {
    return Context::Current().Get<CurrentScene>().scene;
}
}  // namespace

namespace detail {
double RoutineClock() {
    return Time::SinceLevelLoadPrecise();
}
long long RoutineFrame() {
    return Time::FrameCount();
}
}  // namespace detail

Scene::Scene() {
    Running() = this;
    Time::Reset();
}

Scene::~Scene() {
    // Tear down without game callbacks: no OnDestroy at unload.
    for (RoutineEntry& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    for (auto& o : objects_) o->life_->alive = false;
    objects_.clear();
    if (Running() == this) Running() = nullptr;
}

Scene* Scene::Current() {
    return Running();
}

Object* Scene::CreateObject(std::string name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object* o = objects_.back().get();
    o->serial_ = nextSerial_++;
    serials_.push_back(o->serial_);
    if (parent) {
        o->parent_ = parent;
        o->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(o);
    }
    return o;
}

Object* Scene::Instantiate(const Template& t, Object* parent) {
    return Instantiate(t, t.position, t.rotation, parent);
}

Object* Scene::Instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent) {
    Object* root = CreateObject(t.name, parent);
    root->SetLocalScale(t.scale);
    if (t.build) t.build(*root);
    root->SetPosition(position);
    root->SetRotation(rotation);
    return root;
}

void Scene::MarkDestroying(Object* o) {
    o->destroying_ = true;
    for (Object* c : o->children_) MarkDestroying(c);
}

void Scene::Destroy(Object* object) {
    if (!object || object->destroying_ || !object->life_->alive) return;
    MarkDestroying(object);
    pendingDestroy_.push_back(object);
}

void Destroy(Object* object) {
    if (object) object->GetScene().Destroy(object);
}

Object* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::FindAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<Object*> found;
    for (const auto& o : objects_)
        if (o->tag_ == tag && (includeInactive || o->ActiveInHierarchy())) found.push_back(o.get());
    return found;
}

std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> roots;
    for (const auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    return roots;
}

void Scene::RegisterComponent(Component* c) {
    c->sceneIndex_ = components_.size();
    components_.push_back(c);
    c->updateIndex_ = updating_.size();
    updating_.push_back(c);
    pendingStart_.push_back(c);
}

void Scene::CompactComponents() {
    // Gaps are left where components went and squeezed out once they are a quarter of
    // the list, keeping the creation order: each pass is paid for by the gaps it removes.
    auto compact = [](std::vector<Component*>& list, size_t& gaps, size_t Component::*index) {
        if (gaps == 0 || gaps * 4 < list.size()) return;
        size_t k = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*index = k;
            list[k++] = c;
        }
        list.resize(k);
        gaps = 0;
    };
    compact(components_, componentGaps_, &Component::sceneIndex_);
    compact(updating_, updatingGaps_, &Component::updateIndex_);
}

void Scene::Post(std::function<void()> message) {
    messages_.push_back(std::move(message));
}

void Scene::SendApplicationPause(bool paused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c) continue;
        // A component that has not run its first-frame step has nothing to save yet;
        // telling it would have it store values it never loaded.
        if (c->started_ && c->object_->ActiveInHierarchy() && !c->object_->destroying_)
            c->OnApplicationPause(paused);
    }
}

void Scene::Step(float dt) {
    Time::BeginFrame(dt);
    if (hooks_.events) hooks_.events();  // 1
    if (!messages_.empty()) {            // 2
        std::vector<std::function<void()>> messages;
        messages.swap(messages_);
        for (auto& m : messages) m();
    }
    RunStarts();     // 3
    if (physics_) {  // 4
        contacts_.clear();
        physics_->Step(dt, contacts_);
        DeliverContacts();
    }
    RunUpdates();                                // 5
    ResumeRoutines(WaitKind::NextFrame);         // 6 (and Seconds)
    if (hooks_.render) hooks_.render();          // 7
    ResumeRoutines(WaitKind::EndOfFrame);        // 8
    DestroyPending();                            // 9
    if (hooks_.endOfFrame) hooks_.endOfFrame();  // 10
}

void Scene::RunStarts() {
    if (pendingStart_.empty()) return;
    // The list is swapped with a scratch one that keeps its capacity: a Start may
    // create components, which wait for the next frame in the fresh list.
    std::vector<Component*>& pending = startScratch_;
    pending.clear();
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        if (c->object_->destroying_) continue;
        if (!c->object_->ActiveInHierarchy()) {
            pendingStart_.push_back(c);  // starts once its object is active
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

void Scene::DeliverContacts() {
    auto deliver = [](Object* self, Object* other) {
        if (!self || !other) return;
        if (self->destroying_ || other->destroying_) return;
        if (!self->ActiveInHierarchy() || !other->ActiveInHierarchy()) return;
        // Components added while delivering are not told of this contact.
        size_t n = self->components_.size();
        for (size_t i = 0; i < n; ++i) self->components_[i]->OnTriggerEnter(*other);
    };
    for (const Contact& c : contacts_) {
        deliver(c.a.get(), c.b.get());
        deliver(c.b.get(), c.a.get());
    }
}

void Scene::RunUpdates() {
    // Components created during the steps are not stepped in this frame (not started).
    // The components and their objects lie all over the heap: each is asked for a few
    // steps ahead of its turn, its object a little later, once the component is there.
    constexpr size_t kAheadComponent = 8, kAheadObject = 4;
    size_t n = updating_.size();
    for (size_t i = 0; i < n; ++i) {
#if defined(__GNUC__)
        if (i + kAheadComponent < n)
            if (const Component* ahead = updating_[i + kAheadComponent]) __builtin_prefetch(ahead);
        if (i + kAheadObject < n)
            if (const Component* ahead = updating_[i + kAheadObject])
                __builtin_prefetch(ahead->object_);
#endif
        Component* c = updating_[i];
        if (!c || !c->started_) continue;
        const Object* o = c->object_;
        if (o->destroying_ || !o->activeInHierarchy_) continue;
        c->Update();
        if (c->noUpdate_) {
            // No per-frame step of its own: it leaves the list for good.
            updating_[i] = nullptr;
            c->updateIndex_ = Component::kNoIndex;
            ++updatingGaps_;
        }
    }
    CompactComponents();
}

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.object_->destroying_ || !owner.object_->life_->alive) {
        h.destroy();
        return {};
    }
    const unsigned long long id = ++nextRoutineId_;
    routines_.push_back({&owner, h, false, id});
    Resume(routines_.size() - 1);
    return IsRunning(owner, {id}) ? RoutineHandle{id} : RoutineHandle{};
}

void Scene::StopRoutine(const Component& owner, RoutineHandle handle) {
    if (!handle) return;
    for (RoutineEntry& e : routines_)
        if (e.id == handle.id && e.owner == &owner) e.dead = true;
}

bool Scene::IsRunning(const Component& owner, RoutineHandle handle) const {
    if (!handle) return false;
    for (const RoutineEntry& e : routines_)
        if (e.id == handle.id) return e.owner == &owner && !e.dead && e.handle;
    return false;
}

void Scene::Resume(size_t index) {
    Routine::Handle h = routines_[index].handle;
    ++runningRoutines_;
    h.resume();
    --runningRoutines_;
    // `routines_` may have grown during the step; look the entry up again.
    RoutineEntry& e = routines_[index];
    if (h.done()) e.dead = true;
    if (e.dead && runningRoutines_ == 0) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Scene::StopAllRoutines(const Component& owner) {
    for (RoutineEntry& e : routines_)
        if (e.owner == &owner) e.dead = true;
}

size_t Scene::RoutineCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(),
                                [](const RoutineEntry& e) { return !e.dead; }));
}

void Scene::ResumeRoutines(WaitKind kind) {
    const double now = Time::SinceLevelLoadPrecise();
    const long long frame = Time::FrameCount();
    // A slack of a thousandth of a frame, so that 180 frames of 1/60 s make 3 seconds
    // despite the rounding of a float frame time summed into the clock.
    const double kSlack = 1e-9 + 1e-3 * double(Time::DeltaTime());
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead || !e.handle) continue;
        const RoutineWait& w = e.handle.promise().wait;
        bool ready = false;
        if (kind == WaitKind::EndOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else if (w.kind == WaitKind::NextFrame) {
            ready = frame > w.frame;
        } else if (w.kind == WaitKind::Seconds) {
            ready = frame > w.frame && now + kSlack >= w.wakeTime;
        } else if (w.kind == WaitKind::Condition) {
            ready = frame > w.frame && w.condition() == w.until;
        }
        if (!ready) continue;
        if (e.owner->object_->destroying_) continue;  // it goes at the end of this frame
        Resume(i);
    }
    CompactRoutines();
}

void Scene::CompactRoutines() {
    if (runningRoutines_ > 0) return;
    for (RoutineEntry& e : routines_)
        if (e.dead && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void Scene::DestroyPending() {
    if (pendingDestroy_.empty()) return;
    std::vector<Object*> roots;
    roots.swap(pendingDestroy_);

    // OnDestroy for every component of every doomed object, parents first.
    // A root may also lie under another root (a child destroyed before its parent).
    std::vector<Object*>& doomed = doomedScratch_;
    doomed.clear();
    for (Object* r : roots) Collect(r, doomed);
    for (Object* o : doomed)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->OnDestroy();
    // OnDestroy may have asked for more destruction; it is taken in the next frame.

    for (Object* o : doomed) {
        o->life_->alive = false;
        for (auto& owned : o->components_) {
            Component* c = owned.get();
            components_[c->sceneIndex_] = nullptr;
            ++componentGaps_;
            if (c->updateIndex_ != Component::kNoIndex) {
                updating_[c->updateIndex_] = nullptr;
                ++updatingGaps_;
            }
        }
    }
    // The routines of the doomed objects' components end with them.
    for (RoutineEntry& e : routines_)
        if (!e.dead && !e.owner->object_->life_->alive) e.dead = true;
    CompactRoutines();
    CompactComponents();
    if (!pendingStart_.empty())
        std::erase_if(pendingStart_, [](Component* c) { return !c->object_->life_->alive; });
    for (Object* r : roots)
        if (r->parent_ && r->parent_->life_->alive) std::erase(r->parent_->children_, r);
    RemoveDoomed(doomed);
}

void Scene::RemoveDoomed(const std::vector<Object*>& doomed) {
    // The list is in creation order, and so are the serials beside it: the doomed are
    // found by their serials without looking at the many objects that live on.
    std::vector<size_t>& at = placesScratch_;
    at.clear();
    for (const Object* o : doomed) {
        const size_t i = size_t(std::lower_bound(serials_.begin(), serials_.end(), o->serial_) -
                                serials_.begin());
        assert(i < objects_.size() && objects_[i].get() == o);
        at.push_back(i);
    }
    if (at.empty()) return;
    std::sort(at.begin(), at.end());
    // They go in creation order, then the rest close up.
    for (size_t i : at) objects_[i].reset();
    size_t w = at.front(), next = 0;
    for (size_t r = at.front(); r < objects_.size(); ++r) {
        if (next < at.size() && at[next] == r) {
            ++next;
            continue;
        }
        objects_[w] = std::move(objects_[r]);
        serials_[w] = serials_[r];
        ++w;
    }
    objects_.resize(w);
    serials_.resize(w);
}

void Scene::Collect(Object* o, std::vector<Object*>& doomed) {
    if (o->doomed_) return;
    o->doomed_ = true;
    doomed.push_back(o);
    for (Object* c : o->children_) Collect(c, doomed);
}

}  // namespace eng
