#pragma once
// The scene: owns every object, runs the frame loop and the routines.
//
// One frame, `Step(dt)`, runs in this order:
//    1. platform events, input and interface events     (FrameHooks::events)
//    2. queued messages (advertising callbacks)          (Post)
//    3. first-frame steps (Start) of components created before this frame
//    4. physics: push transforms, step, pull rigid bodies back, then deliver the
//       trigger contacts that began, skipping objects destroyed or made inactive
//       meanwhile                                        (PhysicsStep)
//    5. per-frame steps (Update), in creation order
//    6. routines whose wait is over (NextFrame, Seconds)
//    7. render                                           (FrameHooks::render)
//    8. end-of-frame routines (EndOfFrame)
//    9. deferred destruction: OnDestroy, then objects and their routines go
//   10. end of frame: the preference store writes itself if it changed
//                                                        (FrameHooks::endOfFrame)
// Everything runs on the main thread. Objects and components created during a
// frame get their first-frame step in the next one. The engine clock
// (Time::SinceLevelLoad) advances by dt at the start of each frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace eng {

// A trigger contact that began: the two objects that carry the colliders.
struct Contact {
    Ref<Object> a;
    Ref<Object> b;
};

// The physics system as the scene sees it (implemented on Box2D in physics/).
class PhysicsStep {
public:
    virtual ~PhysicsStep() = default;
    // Pushes transforms, steps the world by dt and pulls rigid bodies back;
    // appends every contact that began during the step to `began`.
    virtual void Step(float dt, std::vector<Contact>& began) = 0;
};

// Steps of the frame that belong to the platform (window, renderer, store).
struct FrameHooks {
    std::function<void()> events;      // 1
    std::function<void()> render;      // 7
    std::function<void()> endOfFrame;  // 10
};

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The scene the current game runs (the game's most recently created one still
    // alive; see Context.h).
    static Scene* Current();

    // Creation. A new object is active, at the origin, unrotated, unscaled.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // A copy of the template at its own position and rotation.
    Object* Instantiate(const Template& t, Object* parent = nullptr);
    // A copy at a world position and rotation, optionally as a child of `parent`.
    Object* Instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent = nullptr);

    // Destroys the object with its children at the end of the frame. Null, an
    // object already being destroyed or a dead Ref: nothing happens.
    void Destroy(Object* object);

    // Look-ups over live objects, in creation order.
    // The first active object with this name, or null.
    Object* Find(std::string_view name) const;
    // Every object with this tag; inactive ones only when asked.
    std::vector<Object*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
    // Live root objects, in creation order.
    std::vector<Object*> Roots() const;
    // Every live object, in creation order.
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size(); }

    // Runs one frame of dt seconds (see the order above).
    void Step(float dt);
    // Messages delivered in step 2 of the next frame, in the order posted.
    void Post(std::function<void()> message);
    // Tells every started component of every active object (in creation order).
    void SendApplicationPause(bool paused);

    void SetPhysics(std::unique_ptr<PhysicsStep> physics) { physics_ = std::move(physics); }
    PhysicsStep* Physics() const { return physics_.get(); }
    FrameHooks& Hooks() { return hooks_; }

    // Routines (used by Component).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const Component& owner, RoutineHandle handle);
    bool IsRunning(const Component& owner, RoutineHandle handle) const;
    void StopAllRoutines(const Component& owner);
    size_t RoutineCount() const;

private:
    friend class Object;
    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        bool dead;
        unsigned long long id;
    };

    void RegisterComponent(Component* c);
    void RunStarts();
    void DeliverContacts();
    void RunUpdates();
    void ResumeRoutines(WaitKind kind);
    void Resume(size_t index);
    void CompactRoutines();
    void DestroyPending();
    static void MarkDestroying(Object* o);
    static void Collect(Object* o, std::vector<Object*>& doomed);
    // Deletes the doomed objects (in creation order) and closes up the list.
    void RemoveDoomed(const std::vector<Object*>& doomed);
    // Squeezes the gaps out of the component lists once there are many.
    void CompactComponents();

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<uint64_t> serials_;  // the objects' serials, beside them
    uint64_t nextSerial_ = 0;
    std::vector<size_t> placesScratch_;
    // Every component in creation order, and those that may have a per-frame step;
    // null where one went (see CompactComponents). Components know their places.
    std::vector<Component*> components_;
    std::vector<Component*> updating_;
    size_t componentGaps_ = 0;
    size_t updatingGaps_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    std::vector<Object*> doomedScratch_;
    std::vector<RoutineEntry> routines_;
    std::vector<Object*> pendingDestroy_;
    std::vector<std::function<void()>> messages_;
    std::vector<Contact> contacts_;
    std::unique_ptr<PhysicsStep> physics_;
    FrameHooks hooks_;
    int runningRoutines_ = 0;
    unsigned long long nextRoutineId_ = 0;
    bool destroyedThisFrame_ = false;
};

// Null-safe shorthand for the scene's deferred destruction.
void Destroy(Object* object);
inline void Destroy(const Ref<Object>& object) {
    Destroy(object.get());
}

}  // namespace eng
