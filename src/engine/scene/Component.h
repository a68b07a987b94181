#pragma once
// Components: the behaviours attached to scene objects.
//
// Hooks, all called by the scene on the main thread (see Scene.h for the order):
//   Start()                 the first-frame step: once, in the frame after the
//                           component was created, and only once its object is
//                           active; creators set public fields and call Init
//                           in the creating frame, before this runs.
//   Update()                the per-frame step, every frame after Start while the
//                           object is active and not being destroyed. A component
//                           that does not override it is dropped from the frame's
//                           list after its first call (overrides never call the
//                           base Update).
//   OnTriggerEnter(other)   a trigger contact began between a collider on this
//                           object and one on `other`.
//   OnApplicationPause(p)   the application went to the background (true) or
//                           came back (false).
//   OnDestroy()             the object is being destroyed (end of frame).

#include <cstddef>
#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

namespace eng {

class Object;
class Scene;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& GetObject() const { return *object_; }
    Scene& GetScene() const;
    const std::shared_ptr<LifeToken>& Life() const;
    // The first component of type T on the same object, or null.
    template <class T>
    T* GetComponent() const;

    // Starts a timed routine owned by this component; its first step runs now. The
    // handle names it until it ends (a routine that ended in its first step, or could
    // not start, gets a handle that names nothing).
    RoutineHandle StartRoutine(Routine routine);
    // Ends the routine that `handle` names, if it is this component's and still runs,
    // and clears the handle. A routine that stops itself runs on to its next co_await.
    void StopRoutine(RoutineHandle& handle);
    // Whether `handle` names a routine of this component that has not ended.
    bool IsRunning(RoutineHandle handle) const;
    // Ends every routine of this component. A routine that calls this on its own
    // component runs on to its next co_await and then ends.
    void StopAllRoutines();

    bool HasStarted() const { return started_; }

protected:
    virtual void Start() {}
    // The base step only tells the scene that this component has none.
    virtual void Update() { noUpdate_ = true; }
    virtual void OnTriggerEnter(Object& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class Scene;
    static constexpr size_t kNoIndex = ~size_t(0);

    Object* object_ = nullptr;
    size_t sceneIndex_ = kNoIndex;   // in the scene's list of components
    size_t updateIndex_ = kNoIndex;  // in the scene's list of per-frame steps
    bool started_ = false;
    bool noUpdate_ = false;  // the base Update ran: the component has no per-frame step
};

}  // namespace eng
