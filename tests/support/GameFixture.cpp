/*
 * Builds a whole game in a context of its own, drives it in fixed frames and tears it down again.
 * The constructor resets the state kept outside the scene (preferences, random sources, input,
 * advertising), then makes the scene, installs the systems and only then adds the game's objects.
 * Calls that reach the game through its instance accessors first enter the fixture's own context,
 * so they work while a later fixture is the current one. Searches by name, tag or component walk
 * this fixture's scene directly.
 */
#include "support/GameFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/Extensions.h"
#include "app/Harness.h"
#include "app/OptionRegistry.h"
#include "app/Options.h"
#include "app/ScriptVerbs.h"
#include "boss/BossS.h"
#include "content/GameScene.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/prefs/PreferenceStore.h"
#include "player/PlayerS.h"
#include "ui/UIScript.h"

namespace test {
namespace {

// The games of the fixtures alive on this thread, oldest first, and the context that was
// current before the first of them.
thread_local std::vector<eng::Context*> t_fixtureGames;
thread_local eng::Context* t_beforeFixtures = nullptr;

// mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable string.
// On failure the result is empty, and the destructor then has no directory to remove.
std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

// What the harness builds around a scene, in the order it builds them.
struct GameFixture::Systems {
    Systems(eng::Scene& scene, const Config& config)
        : platform(GameFixture::kDt, config.width, config.height),
          lifecycle(scene, eng::PreferenceStore::Instance()),
          harness(options, scene, lifecycle, platform, nullptr) {
        options.headless = true;
        options.frameTime = GameFixture::kDt;
        options.windowWidth = config.width;
        options.windowHeight = config.height;
    }
    app::Options options;
    eng::HeadlessPlatform platform;
    eng::AppLifecycle lifecycle;
    app::Harness harness;
};

GameFixture::Current::Current(eng::Context& context) : context_(context) {
    eng::Context* before = eng::Context::SwapCurrent(&context);
    // Only the first fixture on the thread saves the outside context; for a second one, `before`
    // would be a game the list already holds.
    if (t_fixtureGames.empty()) t_beforeFixtures = before;
    t_fixtureGames.push_back(&context);
}

GameFixture::Current::~Current() {
    // Removed by address, not popped, since the fixture that ends need not be the newest: with A
    // then B alive, ending A leaves B current, and ending B first brings A back.
    std::erase(t_fixtureGames, &context_);
    eng::Context::SwapCurrent(t_fixtureGames.empty() ? t_beforeFixtures : t_fixtureGames.back());
}

GameFixture::GameFixture() : GameFixture(Config{}) {}

GameFixture::GameFixture(Config config) : config_(config) {
    // The harness's verbs and options, and a fresh advertising stand-in.
    app::RegisterExtensions();
    eng::AdService::ResetToDefault();
    eng::Input::Reset();
    eng::Screen::Set(config.width, config.height, 160);

    dataDir_ = MakeTempDir();
    eng::PreferenceStore& store = eng::PreferenceStore::Instance();
    store.Close();
    store.Open(dataDir_);
    // Comes after Open, which picks the store, and before the scene is built, so start-up code
    // finds the language already set.
    if (config.english) store.SetInt("Language", 2);

    eng::Random::Seed(config.seed);
    auto random = std::make_unique<eng::ScriptedRandom>(config.seed);
    // Ownership moves to eng::Random on the next line, so the bare pointer that Random() hands out
    // has to be taken first.
    random_ = random.get();
    eng::Random::SetGame(std::move(random));

    scene_ = std::make_unique<eng::Scene>();
    systems_ = std::make_unique<Systems>(*scene_, config);
    systems_->harness.InstallSystems();
    content::BuildGameScene(*scene_);
    if (config.startNow) Step();
}

GameFixture::~GameFixture() {
    // The systems were given references to the scene, so they go first. Further down, the store
    // closes before its directory is deleted.
    systems_.reset();
    scene_.reset();
    eng::Input::Reset();
    eng::AdService::ResetToDefault();
    eng::PreferenceStore::Instance().Close();
    eng::Random::SetGame(std::make_unique<eng::SeededRandom>(1));
    std::error_code ignored;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
}

eng::Scene& GameFixture::Scene() {
    return *scene_;
}
app::Harness& GameFixture::Harness() {
    return systems_->harness;
}

void GameFixture::Step(int frames) {
    eng::Context::Scope ours(context_);
    for (int i = 0; i < frames; ++i) scene_->Step(kDt);
}

void GameFixture::RunSeconds(double seconds) {
    // One second divided by the float kDt comes out just below 60; rounding gives 60 frames where
    // truncating would give 59.
    Step(int(std::lround(seconds / kDt)));
}

bool GameFixture::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    eng::Context::Scope ours(context_);
    const int frames = int(std::lround(maxSeconds / kDt));
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    // Asks once more after the last frame, so a condition met by that frame still counts; with
    // maxSeconds 0 no frame runs and this check alone decides.
    return done();
}

PlayerS* GameFixture::StartGame(GameS::GameModes mode) {
    eng::Context::Scope ours(context_);
    UIScript* ui = Ui();
    switch (mode) {
        case GameS::GameModes::Relax:
            ui->OnButtonStartRelax();
            break;
        case GameS::GameModes::Challenge:
            ui->OnButtonStartChallenge();
            break;
        case GameS::GameModes::Hardore:
            ui->OnButtonStartHardcore();
            break;
        case GameS::GameModes::Unknown:
            Game()->StartNewGame(mode);
            break;
    }
    Step();
    return PlayerS::Instance();
}

GameS* GameFixture::Game() const {
    eng::Context::Scope ours(context_);
    return GameS::Instance();
}
UIScript* GameFixture::Ui() const {
    eng::Context::Scope ours(context_);
    return UIScript::Instance();
}
PlayerS* GameFixture::Player() const {
    eng::Context::Scope ours(context_);
    return PlayerS::Instance();
}

BossS* GameFixture::Boss() const {
    for (const auto& o : scene_->Objects())
        if (auto* boss = o->Get<BossS>(); boss && !o->IsDestroying()) return boss;
    return nullptr;
}

eng::Object* GameFixture::Find(std::string_view name) const {
    for (const auto& o : scene_->Objects())
        if (o->Name() == name && !o->IsDestroying()) return o.get();
    return nullptr;
}

std::vector<eng::Object*> GameFixture::Named(std::string_view prefix) const {
    std::vector<eng::Object*> found;
    for (const auto& o : scene_->Objects())
        if (o->NameStartsWith(prefix) && !o->IsDestroying()) found.push_back(o.get());
    return found;
}

std::vector<eng::Object*> GameFixture::Tagged(std::string_view tag) const {
    std::vector<eng::Object*> found;
    for (const auto& o : scene_->Objects())
        if (o->Tag() == tag && !o->IsDestroying()) found.push_back(o.get());
    return found;
}

// Splits on white space, so no argument can contain a space: "loot WeaponDouble" gives the verb
// "loot" and one argument. An empty string from `parse` means the arguments are accepted; a verb
// without a `parse` runs with them unchecked.
bool GameFixture::RunVerb(const std::string& line) {
    eng::Context::Scope ours(context_);
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    app::ScriptVerbs::Args args;
    for (std::string a; in >> a;) args.push_back(a);
    const app::ScriptVerbs::Verb* v = app::ScriptVerbs::Find(verb);
    if (!v) {
        eng::Log::Write("GameFixture: no verb \"" + verb + "\"");
        return false;
    }
    if (v->parse) {
        std::string error = v->parse(args);
        if (!error.empty()) {
            eng::Log::Write("GameFixture: " + verb + ": " + error);
            return false;
        }
    }
    v->run(systems_->harness, args);
    return true;
}

bool GameFixture::ApplyOption(const std::string& name, const std::string& value) {
    eng::Context::Scope ours(context_);
    const app::OptionSpec* option = app::OptionRegistry::Find(name);
    if (!option) {
        eng::Log::Write("GameFixture: no option --" + name);
        return false;
    }
    // Parsing writes into the fixture's options, then `apply` acts on the harness. Either may be
    // missing, and a parse error stops before `apply`.
    if (option->parse) {
        std::string error = option->parse(value, systems_->options);
        if (!error.empty()) {
            eng::Log::Write("GameFixture: --" + name + ": " + error);
            return false;
        }
    }
    if (option->apply) option->apply(systems_->harness, value);
    return true;
}

bool GameFixture::Screenshot(const std::string& path) {
    eng::Context::Scope ours(context_);
    return systems_->harness.Screenshot(path);
}

}  // namespace test
