#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace eng {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() { life_->alive = false; }

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::SetParent(Object* parent) {
    if (parent == parent_) return;
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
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

Vec3 Object::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Object::SetPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    Vec3 s = parent_->LossyScale();
    Vec3 local = parent_->Rotation().Inverse() * (p - parent_->Position());
    localPosition_ = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                      s.z != 0 ? local.z / s.z : 0};
}

Quat Object::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Object::SetRotation(Quat r) {
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * r).Normalized() : r;
}

Vec3 Object::LossyScale() const {
    return parent_ ? parent_->LossyScale().Scaled(localScale_) : localScale_;
}

Vec3 Object::TransformPoint(Vec3 local) const {
    return Position() + Rotation() * LossyScale().Scaled(local);
}

void Object::Attach(Component* c) { scene_->RegisterComponent(c); }

}  // namespace eng
