#pragma once
// Scene objects: name, tag, active flag, parent and ordered children, a local
// transform (position, rotation, scale) and attached components.
//
// Objects are created and owned by the Scene; hold them by Ref<Object> across
// frames. Positions are world units; the world transform is derived from the
// parents' transforms on every read (a root's is its local transform).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {

class Scene;

class Object {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Scene& GetScene() const { return *scene_; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool NameStartsWith(std::string_view prefix) const { return name_.starts_with(prefix); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Physics layer, 0..31; decides which colliders can ever touch (see physics).
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return active_; }
    // This object and every ancestor are active. Kept up to date by SetActive and
    // SetParent (read every frame for every component, so never a walk up the parents).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy was called on this object or an ancestor; it goes at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Hierarchy.
    Object* Parent() const { return parent_; }
    // Re-parents, keeping the world position and rotation; null makes it a root.
    void SetParent(Object* parent);
    int ChildCount() const { return int(children_.size()); }
    Object* Child(int index) const;
    const std::vector<Object*>& Children() const { return children_; }
    // The direct child with exactly this name, or null.
    Object* FindChild(std::string_view name) const;

    // Local transform, relative to the parent.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat r) { localRotation_ = r; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    // World transform.
    Vec3 Position() const { return parent_ ? ParentedPosition() : localPosition_; }
    void SetPosition(Vec3 p) {
        if (parent_) {
            SetParentedPosition(p);
        } else {
            localPosition_ = p;
        }
    }
    Quat Rotation() const {
        return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
    }
    void SetRotation(Quat r);
    Vec3 LossyScale() const {
        return parent_ ? parent_->LossyScale().Scaled(localScale_) : localScale_;
    }
    // A point in this object's space, in world space.
    Vec3 TransformPoint(Vec3 local) const;
    // Moves by `v` turned by the object's world rotation (scale plays no part).
    void TranslateSelf(Vec3 v) { SetPosition(Position() + Rotation() * v); }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* Get() const;
    // The first T on this object or its descendants (depth first), inactive ones included.
    template <class T>
    T* GetInChildren() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    void Attach(Component* c);
    Vec3 ParentedPosition() const;
    void SetParentedPosition(Vec3 p);
    // Recomputes activeInHierarchy_ from the own flag and the parent's, and passes a
    // change down to the children.
    void RefreshActive();

    // What the frame loop and the physics read of every object every frame comes first,
    // together (64 bytes: a cache line, or two).
    Object* parent_ = nullptr;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool doomed_ = false;  // gathered by this frame's deferred destruction
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Object*> children_;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    uint64_t serial_ = 0;  // creation order in the scene (its place in the scene's list)
    std::string name_;
    std::string tag_;
};

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    c->object_ = this;
    components_.push_back(std::move(owned));
    Attach(c);
    return c;
}

template <class T>
T* Object::Get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* Object::GetInChildren() const {
    if (T* t = Get<T>()) return t;
    for (Object* child : children_)
        if (T* t = child->GetInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->Get<T>();
}

}  // namespace eng
