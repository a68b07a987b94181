#pragma once
// Weak references to scene objects and components.
//
// The scene owns every object. Game code keeps a Ref, which tests false once
// the object is destroyed (at the end of the frame in which Destroy was called),
// so a destroyed object compares equal to no object. A Ref to a component lives
// and dies with the component's scene object.

#include <cstddef>
#include <memory>

namespace eng {

// Shared between an object and every Ref to it (or to its components).
struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // `T` must have Life() returning the token of the object it lives on.
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->Life();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two refs are equal when they point at the same live thing, or both at none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<const LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace eng
