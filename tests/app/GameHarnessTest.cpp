// The game's harness extensions: --start and the `loot` script verb, run in-process
// through the whole harness on a small scene of the game controller and a ship.
#include "app/GameHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "enemies/LootS.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Templates live as long as the process, as the game's content does.
const eng::Template& LootTemplate() {
    static const eng::Template t{
        "Loot", {}, {}, {1, 1, 1}, [](eng::Object& o) { o.AddComponent<LootS>(); }};
    return t;
}

const eng::Template& ShipTemplate() {
    // The ship is assembled by the lambda each time the template is built: the two child objects
    // are in place before PlayerS is added, and the director keeps a pointer to the loot template,
    // which is valid because that template is a static.
    static const eng::Template t{"PlayerShip", {0, -30, 0}, {}, {1, 1, 1}, [](eng::Object& o) {
                                     o.GetScene().CreateObject("Hull", &o);
                                     o.GetScene().CreateObject("Wings", &o);
                                     o.AddComponent<PlayerS>();
                                     o.AddComponent<LevelDirectorS>()->Loot = &LootTemplate();
                                 }};
    return t;
}

// The camera and the game controller; no interface, no enemies.
void BuildScene(eng::Scene& scene) {
    eng::Object* camera = scene.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<eng::Camera>()->orthographicSize = 42;
    auto* game = scene.CreateObject("Game")->AddComponent<GameS>();
    game->PrefabPlayer = &ShipTemplate();
    game->TEST_AD_ID = true;
}

// Each Run is a complete harness run, and the runs of one test share a folder: the data folder
// carries over from one to the next, while state.json is what Dump reads back.
class GameHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // reuse the name, so the folder is emptied before each test as well as after it.
        dir_ = fs::temp_directory_path() / ("velkaro-game-harness-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // run reads it.
    void WriteScript(const std::string& text) const { std::ofstream(P("script.txt")) << text; }
    int Run(std::vector<std::string> extra) const {
        // A fixed seed makes the runs repeatable. The test's own arguments follow these, and the
        // harness's exit status is returned for the test to check.
        std::vector<std::string> args{"--headless", "--seed",       "3", "--data-dir", P("data"),
                                      "--dump",     P("state.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        return app::RunHarness(args, BuildScene);
    }
    nlohmann::json Dump() const {
        std::ifstream in(P("state.json"));
        // Parsing throws when the file is missing or empty, which fails the test instead of giving
        // an empty dump.
        return nlohmann::json::parse(in);
    }

    // Lives as long as the test, so a search covers the lines of all its runs so far, not just the
    // last.
    test::LogCapture log_;
    fs::path dir_;
};

TEST_F(GameHarnessTest, StartBeginsAGameOnTheSecondFrame) {
    struct {
        const char* start;
        // The mode text the dump must show, compared letter for letter.
        const char* mode;
    } const cases[] = {{"relax", "Relax"}, {"challenge", "Challenge"}, {"hardcore", "Hardore"}};
    for (const auto& c : cases) {
        // Two separate runs bracket the start: after one frame no game is running yet, after three
        // the game and its ship are there.
        ASSERT_EQ(Run({"--frames", "1", "--start", c.start}), 0);
        EXPECT_EQ(Dump()["game"]["IsInGame"], false) << "the controller's own first frame";
        ASSERT_EQ(Run({"--frames", "3", "--start", c.start}), 0);
        const nlohmann::json dump = Dump();
        EXPECT_EQ(dump["game"]["GameMode"], c.mode);
        EXPECT_EQ(dump["game"]["IsInGame"], true);
        EXPECT_EQ(dump["game"]["Level"], 1);
        // Has to be an ASSERT, since reading a key from a null player section would throw.
        ASSERT_TRUE(dump["player"].is_object()) << c.start;
        EXPECT_EQ(dump["player"]["weaponType"], "WeaponBlastBall");
    }
}

TEST_F(GameHarnessTest, StartContinueWithoutASavedGameOnlyLogs) {
    // SetUp emptied the data folder, so there is nothing to continue; the run still ends with
    // status 0 and only the log tells.
    ASSERT_EQ(Run({"--frames", "3", "--start", "continue"}), 0);
    EXPECT_EQ(Dump()["game"]["IsInGame"], false);
    EXPECT_TRUE(log_.Contains("ContinueSavedGame: GameMode=Unknown"));
}

TEST_F(GameHarnessTest, LootVerbHandsTheShipThatKindOfLoot) {
    // The dump at 0.6 catches the state between the two loots, and state.json shows it after the
    // second. The script's quit ends the run, so no frame count is given.
    WriteScript("at 0.5 loot WeaponLaserPulse\nat 0.6 dump " + P("pulse.json") +
                "\nat 0.7 loot WeaponRocketSalvo\nat 0.8 quit\n");
    ASSERT_EQ(Run({"--start", "challenge", "--script", P("script.txt")}), 0);
    std::ifstream in(P("pulse.json"));
    const nlohmann::json pulse = nlohmann::json::parse(in);
    EXPECT_EQ(pulse["player"]["weaponType"], "WeaponLaserPulse");
    EXPECT_EQ(Dump()["player"]["weaponType"], "WeaponLaserPulse") << "a salvo keeps the weapon";
    EXPECT_TRUE(Dump()["player"]["levelObjects"].empty()) << "the loot is used up";
}

TEST_F(GameHarnessTest, LootWithoutAShipLogsAndRunsOn) {
    WriteScript("at 0.1 loot WeaponDouble\nat 0.2 quit\n");
    // No --start here, so there is no ship. That is found out while running and leaves the status
    // at 0, unlike a badly written verb.
    ASSERT_EQ(Run({"--script", P("script.txt")}), 0);
    EXPECT_TRUE(log_.Contains("loot: no ship to take WeaponDouble"));
}

TEST_F(GameHarnessTest, BadValuesStopTheRunBeforeItStarts) {
    EXPECT_EQ(Run({"--frames", "1", "--start", "sideways"}), 2);
    WriteScript("at 0.1 loot Laser\n");
    // An unknown loot name, and below it a missing one, must be refused with status 2 like the
    // unknown start mode.
    EXPECT_EQ(Run({"--frames", "1", "--script", P("script.txt")}), 2);
    WriteScript("at 0.1 loot\n");
    EXPECT_EQ(Run({"--frames", "1", "--script", P("script.txt")}), 2);
    // Proves that none of the three runs got as far as its dump. It holds because the folder began
    // empty, so a successful run must not be added above.
    EXPECT_FALSE(fs::exists(P("state.json")));
}

}  // namespace

// The pointer held and dragged past the screen's edges (a mouse leaving the window, a
// finger in a letterbox band) takes the ship to the field's edge and no further.
TEST_F(GameHarnessTest, APointerDraggedPastTheScreensEdgesKeepsTheShipOnTheField) {
    struct Case {
        const char* name;
        const char* window;
        const char* drag;  // the script: a press on the field, then a move off it
        float x, y;        // -1 / 1: the field's left / right edge, its bottom line
    };
    // Each press starts at the middle of its window, such as 270 480 in 540x960, and the move then
    // leaves the window: y 1400 is below 960, x -69 is left of 0.
    const Case cases[] = {
        {"past the bottom", "540x960",
         "at 0.5 pointer down 270 480\nat 0.6 pointer move 270 1400\n", 0, -1},
        {"past the left and the bottom", "540x960",
         "at 0.5 pointer down 270 480\nat 0.6 pointer move -300 2000\n", -1, -1},
        {"past the right", "540x960", "at 0.5 pointer down 270 480\nat 0.6 pointer move 900 480\n",
         1, 0},
        {"a touch below a tall screen", "390x844",
         "at 0.6 touch 1 down 195 422\nat 0.7 touch 1 move 195 1000\n", 0, -1},
        {"a touch left of a wide screen", "844x390",
         "at 0.6 touch 1 down 422 195\nat 0.7 touch 1 move -69 195\n", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteScript(c.drag);
        // The pointer is never released, and three seconds leave the ship more than two after the
        // last move to reach the edge.
        ASSERT_EQ(Run({"--start", "relax", "--seconds", "3", "--window", c.window, "--script",
                       P("script.txt")}),
                  0);
        const nlohmann::json dump = Dump();
        const nlohmann::json& game = dump["game"];
        ASSERT_TRUE(dump["player"].is_object());
        const float x = dump["player"]["position"][0], y = dump["player"]["position"][1];
        // The edges come from the dump, so the same checks serve every window shape in the table.
        const float minX = game["GameMinX"], maxX = game["GameMaxX"];
        // The ship's lowest line is 7 units above the field's bottom: with GameMinY at -42 it is
        // -35.
        const float bottom = float(game["GameMinY"]) + 7;
        if (c.x < 0) {
            EXPECT_NEAR(x, minX, 1e-3);
        } else if (c.x > 0) {
            EXPECT_NEAR(x, maxX, 1e-3);
        }
        if (c.y < 0) {
            EXPECT_NEAR(y, bottom, 1e-3);
        }
        // These bounds are checked in every case, including an axis marked 0, which has no edge to
        // reach but must still stay on the field.
        EXPECT_GE(x, minX);
        EXPECT_LE(x, maxX);
        EXPECT_GE(y, bottom - 1e-3);
    }
}
