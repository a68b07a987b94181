/*
 * Forwards to the owning object and its scene, which the header only forward-declares; object_
 * must be set before any of these calls.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {

Scene& Component::GetScene() const { return object_->GetScene(); }

const std::shared_ptr<LifeToken>& Component::Life() const { return object_->Life(); }

void Component::StartRoutine(Routine routine) { GetScene().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetScene().StopAllRoutines(*this); }

}  // namespace eng
