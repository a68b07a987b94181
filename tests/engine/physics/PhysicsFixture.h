#pragma once
// A scene with a physics world, and a component that writes down every trigger contact
// its object receives as "self>other".

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace eng::test {

class TouchLog : public Component {
public:
    explicit TouchLog(std::vector<std::string>& log) : log_(&log) {}

protected:
    void OnTriggerEnter(Object& other) override {
        log_->push_back(GetObject().Name() + ">" + other.Name());
    }

private:
    std::vector<std::string>* log_;
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // An object at `at` that logs its contacts; give it a collider.
    Object* Body(const std::string& name, Vec2 at, Object* parent = nullptr) {
        Object* o = scene.CreateObject(name, parent);
        o->SetPosition(Vec3(at));
        o->AddComponent<TouchLog>(log);
        return o;
    }
    Object* Circle(const std::string& name, Vec2 at, float radius = 0.5f, int layer = 0) {
        Object* o = Body(name, at);
        o->SetLayer(layer);
        o->AddComponent<CircleCollider>(radius);
        return o;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(kDt);
    }
    // The contacts logged since the last call, sorted (Box2D picks the pair's order).
    std::vector<std::string> Took() {
        std::vector<std::string> out;
        out.swap(log);
        std::sort(out.begin(), out.end());
        return out;
    }

    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Install(scene);
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

// Whether two points agree in x and y (and z) within `tolerance`.
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float tolerance) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance << " of ("
           << b.x << ", " << b.y << ", " << b.z << ")";
}
inline ::testing::AssertionResult Near(Vec2 a, Vec2 b, float tolerance) {
    return Near(Vec3(a), Vec3(b), tolerance);
}

}  // namespace eng::test
