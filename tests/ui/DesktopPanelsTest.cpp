// The desktop's own controls, played through keys and presses as a player meets them: the
// quit question on the main menu, the language list starting at the language in use, the
// fullscreen switch, the Controls page (rebinding by the next key, refusals, reset, the
// store), the mute key and the note after a link.

#include "ui/DesktopPanelsS.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "audio/MusicS.h"
#include "content/GameScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/KeyBindings.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/WindowMode.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameS.h"
#include "game/SettingsManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "ui/DesktopTexts.h"
#include "ui/GameNoteS.h"
#include "ui/UIScript.h"

namespace fs = std::filesystem;

namespace {

using eng::Action;
using eng::Key;
using eng::KeyBindings;
using eng::PadButton;
using Languages = SettingsManager::Languages;

class DesktopPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!eng::kDesktopBuild) GTEST_SKIP() << "the desktop builds only";
        game = std::make_unique<test::GameFixture>(config);
    }

    // A key (or "pad <button>") pressed and released, then a frame.
    void Tap(const std::string& what) {
        const std::string verb = what.rfind("pad ", 0) == 0 ? what : "key " + what;
        ASSERT_TRUE(game->RunVerb(verb + " down")) << what;
        ASSERT_TRUE(game->RunVerb(verb + " up")) << what;
        game->Step();
    }
    void Taps(const std::string& what, int times) {
        for (int i = 0; i < times; ++i) Tap(what);
    }
    void Press(const std::string& control) {
        ASSERT_TRUE(game->RunVerb("press " + control)) << control;
        game->Step();
    }
    std::string Focused() const {
        eng::Selectable* s = eng::EventSystem::Current()->Focus().Focused();
        return s ? s->GetObject().Name() : "";
    }
    bool Visible(const std::string& name) const {
        eng::Object* o = game->Find(name);
        return o && o->ActiveInHierarchy();
    }
    std::string Label(const std::string& name) const {
        eng::Object* o = game->Find(name);
        const eng::Text* t = o ? o->Get<eng::Text>() : nullptr;
        return t ? t->text : "<no label " + name + ">";
    }
    void OpenControls() {
        game->Ui()->OnButtonSettingsOpen();
        Press("ButtonControls");
        ASSERT_TRUE(Visible("PanelControls"));
    }

    test::GameFixture::Config config;
    std::unique_ptr<test::GameFixture> game;
};

// ---- The quit question ----

TEST_F(DesktopPanelsTest, EveryBackKeyOnTheMainMenuAsksWhetherToQuitWithTheFocusOnNo) {
    for (const char* back : {"escape", "backspace", "pad b"}) {
        SCOPED_TRACE(back);
        Tap(back);
        game->Step();
        EXPECT_TRUE(Visible("PanelQuit"));
        EXPECT_EQ(Label("TextQuit"), "Quit?");
        EXPECT_EQ(Focused(), "ButtonQuitNo");
        // Enter on the focus answers no: the menu stays, nothing closes.
        Tap("enter");
        EXPECT_FALSE(Visible("PanelQuit"));
        EXPECT_TRUE(Visible("PanelMenu"));
        EXPECT_FALSE(eng::AppLifecycle::TakeCloseRequest());
    }
    // The back key on the question is no as well; yes asks to close.
    Tap("escape");
    Tap("escape");
    EXPECT_FALSE(Visible("PanelQuit"));
    EXPECT_FALSE(eng::AppLifecycle::TakeCloseRequest());
    Tap("escape");
    Tap("left");
    ASSERT_EQ(Focused(), "ButtonQuitYes");
    Tap("enter");
    EXPECT_TRUE(eng::AppLifecycle::TakeCloseRequest());
}

TEST_F(DesktopPanelsTest, OverAGameTheBackKeyPausesAndResumesAndNeverAsks) {
    game->StartGame(GameS::GameModes::Challenge);
    Tap("escape");
    EXPECT_TRUE(game->Game()->IsPaused);
    Tap("escape");
    EXPECT_FALSE(game->Game()->IsPaused);
    EXPECT_FALSE(Visible("PanelQuit"));
}

// The whole way out, as a player takes it: the run ends at once, and what the game stores
// at the background (the volumes, the language) is on disk.
TEST(DesktopQuitTest, YesClosesTheGameAsClosingTheWindowDoesSavingFirst) {
    if (!eng::kDesktopBuild) GTEST_SKIP() << "the desktop builds only";
    const fs::path dir = fs::temp_directory_path() / ("velkaro-quit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "at 0.1 key escape down\nat 0.12 key escape up\n"
                                         "at 0.2 key left down\nat 0.22 key left up\n"
                                         "at 0.3 key enter down\nat 0.32 key enter up\n";
    test::LogCapture log;
    const std::vector<std::string> args{"--headless",
                                        "--seed",
                                        "1",
                                        "--seconds",
                                        "30",
                                        "--data-dir",
                                        (dir / "data").string(),
                                        "--script",
                                        (dir / "script.txt").string(),
                                        "--dump",
                                        (dir / "dump.json").string()};
    EXPECT_EQ(app::RunHarness(args, content::BuildGameScene), 0);
    std::ifstream dumpFile(dir / "dump.json");
    const nlohmann::json dump = nlohmann::json::parse(dumpFile);
    EXPECT_LT(dump["time"].get<double>(), 1.0) << "the run ended when the player said yes";
    EXPECT_TRUE(log.Contains("the player quit from the menu"));
    std::ifstream prefs(dir / "data" / "preferences.json");
    const std::string saved((std::istreambuf_iterator<char>(prefs)), {});
    EXPECT_NE(saved.find("MusicVolume"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Language"), std::string::npos) << saved;
    fs::remove_all(dir);
}

// ---- The language list ----

// Settings, Language, Enter: the language in use stays (the list used to open on Russian,
// and Enter switched to it).
TEST_F(DesktopPanelsTest, TheLanguageListOpensOnTheLanguageInUseSoEnterKeepsIt) {
    struct Case {
        Languages language;
        const char* toggle;
    };
    const Case cases[] = {
        {Languages::English, "ChkEnglish"}, {Languages::German, "ChkGerman"},
        {Languages::Chinese, "ChkChina"},   {Languages::Portuguese, "ChkPortuguese"},
        {Languages::Russian, "ChkRussian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        config.english = false;
        config.startNow = false;
        game = std::make_unique<test::GameFixture>(config);
        SettingsManager::SetLanguage(c.language);
        game->Step();
        Taps("tab", 3);
        ASSERT_EQ(Focused(), "btnSettings");
        Tap("enter");
        Taps("tab", 2);
        ASSERT_EQ(Focused(), "ButtonLang");
        Tap("enter");
        ASSERT_TRUE(Visible("PanelLanguage"));
        EXPECT_EQ(Focused(), c.toggle);
        Tap("enter");
        EXPECT_EQ(game->Ui()->Language(), c.language);
    }
}

// ---- Fullscreen ----

TEST_F(DesktopPanelsTest, TheFullscreenSwitchIsTheWindowsOwnAndShowsItAsItIs) {
    bool fullscreen = false;
    std::vector<bool> asked;
    eng::WindowMode::Install({[&fullscreen] { return fullscreen; },
                              [&fullscreen, &asked](bool on) {
                                  asked.push_back(on);
                                  fullscreen = on;
                              }});
    game->Ui()->OnButtonSettingsOpen();
    game->Step();
    auto* toggle = game->Find("ToggleFullscreen")->Get<eng::Toggle>();
    ASSERT_TRUE(Visible("ToggleFullscreen"));
    EXPECT_FALSE(toggle->IsOn());
    ASSERT_TRUE(game->RunVerb("toggle ToggleFullscreen on"));
    EXPECT_TRUE(fullscreen);
    // F11 takes the window out of fullscreen while the settings are open, or while they
    // are closed: the switch shows it so, and showing it switches nothing.
    fullscreen = false;
    game->Step();
    EXPECT_FALSE(toggle->IsOn());
    game->Ui()->OnButtonSettingsClose();
    fullscreen = true;
    game->Ui()->OnButtonSettingsOpen();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(asked, std::vector<bool>{true});
    eng::WindowMode::Install({});
}

// ---- The Controls page ----

TEST_F(DesktopPanelsTest, ACellTakesTheNextKeyAndRefusesASharedOrReservedOne) {
    OpenControls();
    struct Case {
        const char* cell;
        const char* waiting;  // the cell's caption while it waits
        const char* press;
        const char* caption;  // the cell's caption after
        const char* message;
    };
    const Case cases[] = {
        {"KeyUp", "Press a key…", "i", "I", ""},
        {"KeyUp", "Press a key…", "s", "I", "S is already used for Down"},
        {"KeyPause", "Press a key…", "space", "P", "Space is reserved"},
        {"KeyBack", "Press a key…", "m", "Esc / Backspace", "M is reserved"},
        // Escape while a key is awaited is a key like any other: Back has it.
        {"KeyActivate", "Press a key…", "escape", "Enter", "Esc is already used for Back"},
        {"PadPause", "Press a button…", "pad x", "X", ""},
        {"PadActivate", "Press a button…", "pad x", "A", "X is already used for Pause"},
        // The keyboard's back key gives up waiting for a pad button.
        {"PadUp", "Press a button…", "escape", "D-pad ↑", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.press);
        Press(std::string("ButtonControls") + c.cell);
        EXPECT_EQ(Label(std::string("TextControls") + c.cell), c.waiting);
        Tap(c.press);
        EXPECT_EQ(Label(std::string("TextControls") + c.cell), c.caption);
        EXPECT_EQ(Label("TextControlsMessage"), c.message);
        EXPECT_TRUE(Visible("PanelControls")) << "no key pressed as an answer closes the page";
        EXPECT_FALSE(KeyBindings::Listening());
    }
    EXPECT_EQ(KeyBindings::Keys(Action::Up), std::vector<Key>{Key::I});
    EXPECT_EQ(KeyBindings::Button(Action::Pause), PadButton::X);
    // Saved under their own keys, and only what differs from the defaults.
    eng::PreferenceStore& store = eng::PreferenceStore::Instance();
    EXPECT_EQ(store.GetInt("KeyUp", -1), int(Key::I));
    EXPECT_EQ(store.GetInt("PadPause", -1), int(PadButton::X));
    EXPECT_FALSE(store.HasKey("KeyDown"));
    EXPECT_FALSE(store.HasKey("PadActivate"));

    // Back on the page closes it; in flight the new keys are the ones that act.
    Tap("escape");
    EXPECT_FALSE(Visible("PanelControls"));
    game->Ui()->OnButtonSettingsClose();
    game->StartGame(GameS::GameModes::Challenge);
    ASSERT_TRUE(game->RunVerb("key i down"));
    EXPECT_EQ(eng::KeyInput::SteerDirection().y, 1);
    ASSERT_TRUE(game->RunVerb("key i up"));
    ASSERT_TRUE(game->RunVerb("key w down"));
    EXPECT_EQ(eng::KeyInput::SteerDirection().y, 0) << "W steered up only by default";
    ASSERT_TRUE(game->RunVerb("key w up"));
    Tap("pad x");
    EXPECT_TRUE(game->Game()->IsPaused);
}

TEST_F(DesktopPanelsTest, ResetPutsEveryBindingBackAndEmptiesTheStoredOnes) {
    OpenControls();
    Press("ButtonControlsKeyBack");
    Tap("q");
    Press("ButtonControlsPadActivate");
    Tap("pad y");
    ASSERT_EQ(KeyBindings::Keys(Action::Back), std::vector<Key>{Key::Q});
    ASSERT_TRUE(eng::PreferenceStore::Instance().HasKey("KeyBack"));
    // Q is the back key now: Escape only answers nothing here, Q closes the page.
    Tap("escape");
    EXPECT_TRUE(Visible("PanelControls"));
    Press("ButtonControlsReset");
    EXPECT_TRUE(KeyBindings::AreDefaults());
    EXPECT_EQ(Label("TextControlsKeyBack"), "Esc / Backspace");
    EXPECT_EQ(Label("TextControlsPadActivate"), "A");
    for (const char* key : {"KeyBack", "PadActivate"})
        EXPECT_FALSE(eng::PreferenceStore::Instance().HasKey(key)) << key;
    Tap("escape");
    EXPECT_FALSE(Visible("PanelControls"));
}

TEST_F(DesktopPanelsTest, AReboundBackKeyIsTheOneThatAsksWhetherToQuit) {
    OpenControls();
    Press("ButtonControlsKeyBack");
    Tap("q");
    Tap("q");  // closes the page
    game->Ui()->OnButtonSettingsClose();
    game->Step();
    Tap("escape");
    EXPECT_FALSE(Visible("PanelQuit"));
    Tap("q");
    EXPECT_TRUE(Visible("PanelQuit"));
}

// What the store holds comes back on the next start; what cannot be used is reported and
// the defaults of that device hold, while the stored values stay for the player to mend.
TEST(KeyBindingsStoreTest, StoredBindingsComeBackAndUnusableOnesGiveTheDefaults) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        std::vector<Key> up;
        PadButton pause;
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {"a key and a button",
         {{"KeyUp", int(Key::I)}, {"PadPause", int(PadButton::Y)}},
         {Key::I},
         PadButton::Y,
         ""},
        {"no key at all",
         {{"KeyUp", 9999}, {"PadPause", int(PadButton::Y)}},
         {Key::Up, Key::W},
         PadButton::Y,
         "KeyUp holds 9999"},
        {"a reserved key",
         {{"KeyUp", int(Key::Space)}},
         {Key::Up, Key::W},
         PadButton::Start,
         "KeyUp holds"},
        {"a key two actions share",
         {{"KeyUp", int(Key::S)}, {"PadPause", int(PadButton::Y)}},
         {Key::Up, Key::W},
         PadButton::Y,
         "give s to two actions"},
        {"a button two actions share",
         {{"KeyUp", int(Key::I)}, {"PadPause", int(PadButton::B)}},
         {Key::I},
         PadButton::Start,
         "give b to two actions"},
        {"no button at all",
         {{"PadPause", -4}},
         {Key::Up, Key::W},
         PadButton::Start,
         "PadPause holds -4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::PreferenceStore store;
        for (const auto& [key, value] : c.stored) store.SetInt(key, value);
        test::LogCapture log;
        KeyBindings::Load(store);
        EXPECT_EQ(KeyBindings::Keys(Action::Up), c.up);
        EXPECT_EQ(KeyBindings::Button(Action::Pause), c.pause);
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        } else {
            EXPECT_FALSE(log.Contains("KeyBindings"));
        }
        for (const auto& [key, value] : c.stored) EXPECT_EQ(store.GetInt(key, 0), value);
    }
    KeyBindings::ResetToDefaults(nullptr);
}

// ---- The mute key ----

TEST_F(DesktopPanelsTest, MMutesAndUnmutesWithoutTouchingTheVolumes) {
    game->StartGame(GameS::GameModes::Relax);
    MusicS* music = game->Game()->Music->Get<MusicS>();
    music->SetVolume(0.45f);
    game->Game()->SetSoundVolume(0.7f);
    Tap("m");
    EXPECT_TRUE(eng::AudioSource::Muted());
    EXPECT_TRUE(game->Find(GameNoteS::kObjectName)->Get<GameNoteS>()->IsShowing());
    EXPECT_EQ(Label("TextGameNote"), "Sound off");
    EXPECT_FLOAT_EQ(music->Volume(), 0.45f);
    EXPECT_FLOAT_EQ(game->Game()->SoundVolume(), 0.7f);
    // Saved while muted: the volumes the player set, not silence.
    ASSERT_TRUE(game->RunVerb("background"));
    eng::PreferenceStore& store = eng::PreferenceStore::Instance();
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume", -1), 0.45f);
    EXPECT_FLOAT_EQ(store.GetFloat("SoundVolume", -1), 0.7f);
    ASSERT_TRUE(game->RunVerb("foreground"));
    Tap("m");
    EXPECT_FALSE(eng::AudioSource::Muted());
    EXPECT_EQ(Label("TextGameNote"), "Sound on");
}

// ---- Links ----

TEST_F(DesktopPanelsTest, ALinkPressSaysWhetherTheBrowserGotIt) {
    using Outcome = eng::LinkOpener::Outcome;
    struct Case {
        const char* what;
        eng::LinkOpener::Opener opener;
        const char* button;
        const char* note;
    };
    const Case cases[] = {
        {"opened", [](const std::string&) { return eng::LinkOpener::Opened("xdg-open"); },
         "ButtonFeedback", "Opened in your browser"},
        {"still at work",
         [](const std::string&) {
             return Outcome{Outcome::Status::NotRun, "xdg-open", "still running"};
         },
         "ButtonTwitter", "Opened in your browser"},
        {"failed",
         [](const std::string&) { return eng::LinkOpener::Failed("xdg-open", "exit status 3"); },
         "ButtonFacebook", "Could not open the link"},
        {"no browser here", nullptr, "ButtonFeedback", "Could not open the link"},
    };
    GameNoteS* note = game->Find(GameNoteS::kObjectName)->Get<GameNoteS>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::LinkOpener::SetOpener(c.opener);
        Press(c.button);
        EXPECT_TRUE(note->IsShowing());
        EXPECT_EQ(Label("TextGameNote"), c.note);
    }
    // A setting that is no web address is refused, and said so.
    eng::LinkOpener::SetOpener([](const std::string&) { return eng::LinkOpener::Opened("x"); });
    game->Ui()->FeedbackUrl = "file:///etc/passwd";
    Press("ButtonFeedback");
    EXPECT_EQ(Label("TextGameNote"), "Could not open the link");
    eng::LinkOpener::SetOpener(nullptr);
    game->RunSeconds(GameNoteS::kSeconds + 0.1);
    EXPECT_FALSE(note->IsShowing());
}

// The notes speak the interface's language.
TEST(GameNoteTextTest, EveryNoteHasItsOwnTextInEveryLanguage) {
    using Note = GameNoteS::Note;
    for (int language = 1; language <= 8; ++language) {
        std::vector<std::string> seen;
        for (Note note : {Note::LinkOpened, Note::LinkFailed, Note::SoundOff, Note::SoundOn}) {
            const std::string text = GameNoteS::TextOf(note, Languages(language));
            EXPECT_FALSE(text.empty()) << language;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << language << ": " << text;
            seen.push_back(text);
            if (language != int(Languages::English)) {
                EXPECT_NE(text, GameNoteS::TextOf(note, Languages::English)) << language;
            }
        }
    }
}

}  // namespace
