#pragma once
// A scene with one canvas and an event system, the screen at the reference resolution
// (one pixel per reference unit), and helpers to place controls and drive fingers.

#include <string>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        eng::Screen::Set(1080, 1920, 160);
        eng::Input::Reset();
        root = scene.CreateObject("Canvas");
        root->AddComponent<eng::Canvas>();
        scene.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
        scene.Hooks().events = [] { eng::EventSystem::ProcessFrame(); };
    }
    ~UiFixture() override {
        eng::Input::Reset();
        eng::Screen::Set(540, 960, 160);
    }

    // An object with a UiRect centred at `centre` (reference units from the bottom left).
    eng::Object* Place(const std::string& name, eng::Vec2 centre, eng::Vec2 size,
                       eng::Object* parent = nullptr) {
        eng::Object* o = scene.CreateObject(name, parent ? parent : root);
        o->AddComponent<eng::UiRect>()->Place({0, 0}, centre, size);
        return o;
    }
    // The parent's rectangle, filled.
    eng::Object* Fill(const std::string& name, eng::Object* parent) {
        eng::Object* o = scene.CreateObject(name, parent);
        o->AddComponent<eng::UiRect>()->Stretch();
        return o;
    }

    void Frame() { scene.Step(1.0f / 60.0f); }
    void Down(int64_t finger, eng::Vec2 at) {
        eng::Input::TouchDown(finger, at);
        Frame();
    }
    void MoveTo(int64_t finger, eng::Vec2 at) {
        eng::Input::TouchMove(finger, at);
        Frame();
    }
    void Up(int64_t finger) {
        eng::Input::TouchUp(finger);
        Frame();
    }
    void Tap(eng::Vec2 at, int64_t finger = 7) {
        Down(finger, at);
        Up(finger);
    }

    eng::Scene scene;
    eng::Object* root = nullptr;
};

}  // namespace test
