/*
 * Forwards a component's calls to its object and scene, naming itself as the routines' owner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {

// Not for constructors: AddComponent sets object_ only after construction.
Scene& Component::GetScene() const {
    return object_->GetScene();
}

const std::shared_ptr<LifeToken>& Component::Life() const {
    return object_->Life();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    GetScene().StopRoutine(*this, handle);
    handle = {};
}

bool Component::IsRunning(RoutineHandle handle) const {
    return GetScene().IsRunning(*this, handle);
}

void Component::StopAllRoutines() {
    // Only marks entries dead; the scene destroys their coroutine frames later, when no routine is
    // mid-step.
    GetScene().StopAllRoutines(*this);
}

}  // namespace eng
