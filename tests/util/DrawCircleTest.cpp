// MultiExtender's renderer helpers: the circle outline and the material look-up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "util/MultiExtender.h"

namespace {

using Assets::MultiExtender;

TEST(DrawCircleTest, MakesAClosedOutlineOf112LocalPointsFrom20Degrees) {
    eng::Scene scene;
    auto* line = scene.CreateObject("Shield")->AddComponent<eng::LineRenderer>();
    // Start with a wrong point count and world space, so the checks below prove that DrawCircle
    // sets both itself. The second radius reuses the same line.
    line->SetPositionCount(5);
    line->useWorldSpace = true;
    for (float radius : {1.0f, 3.5f}) {
        SCOPED_TRACE(radius);
        MultiExtender::DrawCircle(*line, radius, 0.25f);
        // ASSERT stops the test here, because the reads up to index 111 below need all 112 points.
        ASSERT_EQ(line->positionCount(), 112);
        EXPECT_FALSE(line->useWorldSpace);
        EXPECT_EQ(line->startWidth, 0.25f);
        EXPECT_EQ(line->endWidth, 0.25f);
        EXPECT_EQ(line->material.ShaderName(), "Sprites/Default");
        eng::Vec3 first = line->GetPosition(0);
        // The angle is measured from +y, so x takes the sine and y the cosine: radius 1 starts
        // near (0.342, 0.940).
        EXPECT_NEAR(first.x, std::sin(20 * eng::kDegToRad) * radius, 1e-5f);
        EXPECT_NEAR(first.y, std::cos(20 * eng::kDegToRad) * radius, 1e-5f);
        EXPECT_EQ(first.z, 0.0f);
        // The last point falls on the first again, so 112 points make 111 segments for the full
        // turn. The tolerance grows with the radius, to 3.5e-4 at 3.5.
        eng::Vec3 last = line->GetPosition(111);
        EXPECT_NEAR(last.x, first.x, 1e-4f * radius);
        EXPECT_NEAR(last.y, first.y, 1e-4f * radius);
        for (int i = 0; i < 112; ++i) EXPECT_NEAR(line->GetPosition(i).Length(), radius, 1e-4f);
        // Clockwise on the screen: from +y towards +x.
        EXPECT_GT(line->GetPosition(1).x, first.x);
    }
}

TEST(DrawCircleTest, EachCallGivesTheLineAFreshMaterial) {
    eng::Scene scene;
    auto* line = scene.CreateObject("Ring")->AddComponent<eng::LineRenderer>();
    // Red marks the old material; finding white after the call shows that it was replaced rather
    // than reused.
    line->material.color = eng::Color::Red();
    MultiExtender::DrawCircle(*line, 2, 0.1f);
    EXPECT_EQ(line->material.color, eng::Color::White());
}

TEST(GetMaterialTest, ReturnsTheObjectsOwnInstanceOrNull) {
    eng::Scene scene;
    auto mesh = std::make_shared<eng::Mesh>();
    eng::Object* a = scene.CreateObject("Wing");
    // Both objects share a name and a mesh, so only separate material instances can keep their
    // colours apart.
    eng::Object* b = scene.CreateObject("Wing");
    a->AddComponent<eng::MeshRenderer>(mesh);
    b->AddComponent<eng::MeshRenderer>(mesh);
    eng::Material* ma = MultiExtender::GetMaterial(*a);
    ASSERT_NE(ma, nullptr);
    // Equal addresses mean the caller gets the renderer's own material, not a copy, so edits
    // through the pointer reach that object.
    EXPECT_EQ(ma, &a->Get<eng::MeshRenderer>()->GetMaterial());
    ma->color = eng::Color::Red();
    EXPECT_EQ(MultiExtender::GetMaterial(*b)->color, eng::Color::White());
    // An object without a MeshRenderer gives null, so callers must check before using the result.
    EXPECT_EQ(MultiExtender::GetMaterial(*scene.CreateObject("Empty")), nullptr);
}

}  // namespace
