/*
 * Maintains the parent and child links, the cached active flag and the world-to-local conversions.
 * World reads climb the parent chain, so world writes are converted back through the parent's
 * current transform.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace eng {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() {
    // Refs share this token, so they test false even after the object's memory is gone.
    life_->alive = false;
}

void Object::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    RefreshActive();
}

void Object::RefreshActive() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged result ends the walk, since children depend only on this flag and their own.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Object* c : children_) c->RefreshActive();
}

void Object::SetParent(Object* parent) {
    if (parent == parent_) return;
    // Read under the old parent, because relinking changes what Position and Rotation return.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    RefreshActive();
    SetPosition(worldPos);
    SetRotation(worldRot);
}

Object* Object::Child(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[size_t(index)] : nullptr;
}

Object* Object::FindChild(std::string_view name) const {
    for (Object* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Vec3 Object::ParentedPosition() const {
    return parent_->TransformPoint(localPosition_);
}

void Object::SetParentedPosition(Vec3 p) {
    Vec3 s = parent_->LossyScale();
    Vec3 local = parent_->Rotation().Inverse() * (p - parent_->Position());
    // Undoes the parent's scale per axis: an offset of 6 under scale 2 gives 3, and a zero scale
    // gives 0.
    localPosition_ = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                      s.z != 0 ? local.z / s.z : 0};
}

void Object::SetRotation(Quat r) {
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * r).Normalized() : r;
}

Vec3 Object::TransformPoint(Vec3 local) const {
    return Position() + Rotation() * LossyScale().Scaled(local);
}

void Object::Attach(Component* c) {
    scene_->RegisterComponent(c);
}

}  // namespace eng
