#pragma once
// The real game scene, headless, for whole-game tests and benchmarks.
//
// Builds the scene exactly as the application does (content::BuildGameScene, with the
// harness's systems: Box2D physics, the simulated audio, the interface's event system,
// the advertising stand-in) and runs it frame by frame with a fixed frame time of 1/60 s.
// No renderer is made unless a test asks for a screenshot; then the off-screen renderer
// draws the world and the interface.
//
// Each fixture starts a fresh install: the preference store lives in a new temporary
// directory (removed at the end), the game's random source is a ScriptedRandom (the test
// pushes values, "r = 88"; when none are left it draws from a source seeded with
// `seed`), the visual source is seeded too, and the log is captured. The screen is
// `width` x `height` pixels at 160 dpi (9 : 16 gives the play field x in ±23.625,
// y in ±42).
//
// Each fixture is a game of its own: it owns a context (engine/core/Context.h), current
// on the thread that made it from its making to its end, so the game's accessors
// (GameS::Instance(), the preference store, the random sources) reach this fixture's
// game. Fixtures on other threads run beside it; fixtures made one after the other on
// one thread end in the reverse order, and the fixture's own calls always reach its own
// game. Harness verbs and options (loot, autopilot, ads, ...) reach the scene through
// RunVerb and ApplyOption.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Random.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "support/LogCapture.h"

class BossS;
class PlayerS;
class UIScript;

namespace app {
class Harness;
}

namespace test {

class GameFixture {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    struct Config {
        uint64_t seed = 1;
        int width = 540;
        int height = 960;
        // Runs the first frame (every start-up step) in the constructor.
        bool startNow = true;
        // English captions (a fresh install would start in Chinese).
        bool english = true;
    };

    GameFixture();
    explicit GameFixture(Config config);
    ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    eng::Context& Context() { return context_; }
    eng::Scene& Scene();
    app::Harness& Harness();

    // Runs frames of kDt seconds.
    void Step(int frames = 1);
    // Runs frames until the scene clock has advanced by `seconds`.
    void RunSeconds(double seconds);
    // Runs frames until `done()` holds (true) or `maxSeconds` of scene time have passed
    // (false). `done` is asked before each frame.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    // Starts a game the way the mode buttons do, then runs one frame: the ship has started.
    PlayerS* StartGame(GameS::GameModes mode);

    GameS* Game() const;
    UIScript* Ui() const;
    PlayerS* Player() const;
    // The boss in play, or null.
    BossS* Boss() const;
    eng::ScriptedRandom& Random() const { return *random_; }
    LogCapture& Log() { return log_; }

    // Live objects (not being destroyed), in creation order.
    // The first object with exactly this name, active or not, or null.
    eng::Object* Find(std::string_view name) const;
    std::vector<eng::Object*> Named(std::string_view prefix) const;
    int CountNamed(std::string_view prefix) const { return int(Named(prefix).size()); }
    std::vector<eng::Object*> Tagged(std::string_view tag) const;
    // Live objects carrying a T, in creation order.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (const auto& o : scene_->Objects())
            if (!o->IsDestroying())
                if (T* t = o->Get<T>()) found.push_back(t);
        return found;
    }

    // A harness script line without its time ("loot WeaponDouble", "autopilot on");
    // false, with a log line, when the verb is unknown or its arguments are bad.
    bool RunVerb(const std::string& line);
    // A registered option, applied as the harness does after building the scene.
    bool ApplyOption(const std::string& name, const std::string& value = "");

    // Draws the scene now (world and interface) and writes it as PNG.
    bool Screenshot(const std::string& path);

    const std::string& DataDir() const { return dataDir_; }

private:
    struct Systems;

    // Makes the fixture's game current on its thread from its making to its end; then
    // the game of the latest fixture still alive on the thread is current again (a test
    // may make a new fixture before the old one ends), else the one current before the
    // first of them.
    class Current {
    public:
        explicit Current(eng::Context& context);
        ~Current();
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;

    private:
        eng::Context& context_;
    };

    // First, so that everything below is made and ends in this game.
    mutable eng::Context context_;
    Current current_{context_};
    Config config_;
    std::string dataDir_;
    LogCapture log_;
    eng::ScriptedRandom* random_ = nullptr;
    std::unique_ptr<eng::Scene> scene_;
    std::unique_ptr<Systems> systems_;
};

}  // namespace test
