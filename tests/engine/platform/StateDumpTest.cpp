#include "engine/platform/StateDump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"

namespace {

TEST(StateDumpTest, HoldsFramesTimeObjectsPrefsAndRegisteredKeys) {
    eng::PreferenceStore& store = eng::PreferenceStore::Instance();
    store.Close();
    store.SetInt("Level", 4);
    store.SetFloat("MusicVolume", 0.3f);

    eng::Scene scene;
    eng::Object* ship = scene.CreateObject("PlayerShip");
    ship->SetTag("Player");
    ship->SetLocalPosition({1.5f, -0.1f, 0});
    eng::Object* gun = scene.CreateObject("Gun", ship);
    gun->SetLocalPosition({0, 2, 0});
    ship->SetActive(false);
    for (int i = 0; i < 3; ++i) scene.Step(0.25f);

    // A key of its own: the table of sections is the process's, and the game's own "game"
    // section, registered once, must outlive this test when other tests run in the same
    // process.
    eng::StateDump::Register("test-section", [] { return nlohmann::json{{"Level", 4}}; });
    nlohmann::json dump = eng::StateDump::Build(scene);
    eng::StateDump::Unregister("test-section");

    EXPECT_EQ(dump["frame"], 3);
    EXPECT_EQ(dump["time"], 0.75);
    ASSERT_EQ(dump["objects"].size(), 2u);
    EXPECT_EQ(dump["objects"][0], nlohmann::json({{"name", "PlayerShip"},
                                                  {"tag", "Player"},
                                                  {"active", false},
                                                  {"position", {1.5, -0.1, 0.0}},
                                                  {"parent", nullptr}}));
    // Active only when the parents are; the position is the world position.
    EXPECT_EQ(dump["objects"][1]["active"], false);
    EXPECT_EQ(dump["objects"][1]["parent"], "PlayerShip");
    EXPECT_EQ(dump["objects"][1]["position"], nlohmann::json({1.5, 1.9, 0.0}));
    EXPECT_EQ(dump["prefs"], nlohmann::json({{"Level", 4}, {"MusicVolume", 0.3}}));
    EXPECT_EQ(dump["test-section"], nlohmann::json({{"Level", 4}}));

    EXPECT_FALSE(eng::StateDump::Build(scene).contains("test-section"));
    store.Close();
}

}  // namespace
