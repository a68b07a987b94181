// Box2D's callbacks: they only record what began and ended; the layer filter.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"

namespace eng {

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    return (masks[fa->GetFilterData().groupIndex] >> fb->GetFilterData().groupIndex) & 1u;
}

b2Filter PhysicsWorld::Impl::FilterOf(const ColliderSlot& s) {
    b2Filter filter;
    filter.groupIndex = int16_t(s.layer);
    return filter;
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    ColliderSlot* a = SlotOf(contact->GetFixtureA());
    ColliderSlot* b = SlotOf(contact->GetFixtureB());
    // A split shape touches through several fixture pairs but counts as one collider.
    if ((a->fixtures.size() > 1 || b->fixtures.size() > 1) && ++touching[KeyOf(a, b)] > 1) return;
    begun.emplace_back(a, b);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    const ColliderSlot* a = SlotOf(contact->GetFixtureA());
    const ColliderSlot* b = SlotOf(contact->GetFixtureB());
    if (a->fixtures.size() <= 1 && b->fixtures.size() <= 1) return;
    auto it = touching.find(KeyOf(a, b));
    if (it != touching.end() && --it->second <= 0) touching.erase(it);
}

}  // namespace eng
