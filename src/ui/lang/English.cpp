// Every text the game shows in English, one struct per part of the interface.

#include "ui/LanguagePack.h"

// Supplies the English wording as a single constant object, with the same groups of fields as the
// other language packs, so the interface can switch language by reading another pack. The
// identifying fields link it to the English toggle, labels covers the menus and panels, and the
// later groups serve the desktop, the phone, the daily run, the online boards and the hints.
// Designated initialisers must follow the order in which the fields are declared, and a field left
// out still compiles, taking its default or an empty value, so a forgotten text shows up only on
// screen.
const LanguagePack EnglishPack = {
    .language = SettingsManager::Languages::English,
    .nativeName = "English",
    .toggleName = "ChkEnglish",
    .labels =
        {
            .closeAuthors = "Close",
            .music = "Music:",
            .sound = "Sound:",
            .lang = "Language:",
            .closeSettings = "Close",
            .gameContinue = "Continue",
            .newGame = "New Game",
            .settings = "Settings",
            .authors = "Authors",
            .levelContinue = "Continue ",
            .levelRestart = "Restart ",
            .selectGameMode = "Choose a game mode:",
            .cancelNewGame = "Cancel",
            .feedback = "Feedback",
            .closeLanguage = "Close",
            .moreGames = "More Games",
            .settingsButtonLang = "English",
            .pnlContinue =
                "Watch the advertising video (in full) and continue the level from the same place?",
            .pnlNewGame = "Start level again?",
            .highscore = "Highscore: ",
            .relax = {"Relax", "Relaxing and soothing. It is very difficult to die, but possible."},
            .challenge = {"Challenge",
                          "The number of opponents and obstacles will not let you get bored."},
            .hardcore = {"Hardcore", "Only one attempt. If you die, the game starts over."},
            .inGame = {"Score", "YOU DIED (F)", "Level", "Warning: BOSS!"},
            .authorLine = "VELKARO is made by VELKARO Studio.",
            .soundLibrary = "The game uses sounds from the VELKARO Studio Synth FX library.",
            .linkWord = "Link:",
            .licenceWord = "License:",
        },
    .desktop =
        {
            .quitQuestion = "Quit?",
            .quitYes = "Yes",
            .quitNo = "No",
            .fullscreen = "Fullscreen",
            .controls = "Controls",
            .keyboard = "Keyboard",
            .gamepad = "Gamepad",
            .actions = {"Up", "Down", "Left", "Right", "Pause", "Back", "Select"},
            .pressKey = "Press a key…",
            .pressButton = "Press a button…",
            .alreadyUsedFor = "{key} is already used for {action}",
            .keepsItsUse = "{key} is reserved",
            .resetDefaults = "Reset to defaults",
            .gameKeys = "M: sound on/off · F11: fullscreen",
            .close = "Close",
            .linkOpened = "Opened in your browser",
            .linkFailed = "Could not open the link",
            .soundOff = "Sound off",
            .soundOn = "Sound on",
            .dpad = "D-pad",
        },
    .phone =
        {
            .vibration = "Vibration",
            .turnTitle = "Turn your phone",
            .turnBody = "Hold it upright to play. The game is paused.",
        },
    .daily =
        {
            .menuButton = "Daily challenge",
            .date = "{YYYY}-{MM}-{DD}",
            .rules = "One life at Challenge pace, no continues. Everyone flies the same run today.",
            .bestToday = "Your best today: {score}",
            .noRunToday = "No run yet today",
            .start = "Start",
            .close = "Close",
        },
    .online =
        {
            .title = "Online scores",
            .toggle = "Send my runs to the boards",
            .name = "Your name on the boards: {name}",
            .server = "Service: {server}",
            .privacy =
                "When on: after each Hardcore and daily run the game sends the run's replay, "
                "your name and a random key of this install to this service, to check the "
                "run and rank it. Nothing else is sent; when off, nothing at all. To have "
                "your runs deleted, press “Forget me”.",
            .close = "Close",
        },
    .boards =
        {
            .title = "Boards",
            .hardcore = "Hardcore",
            .daily = "Today",
            .loading = "Loading the board…",
            .off = "Online scores are off. Turn them on to send your runs and see the boards.",
            .unreachable = "Can't reach the score service. Check your connection and try again.",
            .refused = "The score service can't show this board right now. Try again later.",
            .empty = "No runs on this board yet. Be the first!",
            .you = "Your rank: {rank} · {score}",
            .youUnranked = "You have no run on this board yet",
            .retry = "Try again",
            .close = "Close",
            .rankToday = "Your rank today: {rank}",
            .rankTodayLoading = "Your rank today: …",
            .rankTodayNone = "Not on today's board yet",
            .rankTodayOffline = "Rank today: service unreachable",
            .watchLoading = "Loading the run's replay…",
            .watchRefused = "This replay can't be played: it is damaged or from another version of "
                            "the game.",
            .watchGone = "This run is no longer on the score service.",
            .watchHint = "Back returns to the boards",
        },
    .runResult =
        {
            .sending = "Sending the run to the boards…",
            .verified = "Run verified: rank {rank}",
            .rejected = "Run not accepted: {reason}",
            .unranked = "Unranked: the run started offline",
            .unrankedLate = "Unranked: no connection when the run ended",
            .later = "No connection: the run will be sent later",
            .changed = "it did not replay the same",
            .aids = "it used help a player's game does not have",
            .clock = "its timing does not add up",
            .other = "it is not one new game of this board",
        },
    .forgetMe =
        {
            .button = "Forget me",
            .question = "Remove this install's runs and name from the boards?",
            .yes = "Remove",
            .no = "Keep",
            .working = "Asking the service…",
            .done = "Done: this install's runs are removed",
            .unreachable = "The service cannot be reached; nothing was removed",
            .refused = "The service refused; nothing was removed",
        },
    .name =
        {
            .saved = "Name saved",
            .empty = "Enter a name",
            .tooLong = "At most 16 characters",
            .notText = "That character cannot be used",
            .invisible = "Invisible characters and special spaces cannot be used",
            .edgeSpace = "A name cannot begin or end with a space",
        },
    .controlsHint =
        {
            .title = "Controls",
            .keyboard = "Arrows or WASD to fly, P or Space to pause",
            .mouse = "Hold the mouse button: the ship follows it",
            .touch = "Touch and drag: the ship follows your finger",
            .gamepad = "Gamepad: stick or d-pad to fly, Start to pause",
        },
    .adStandIn =
        {"Hardcore: one ship, one life. How far can you fly?", "Rewarded video",
         "A short pause in place of an advertisement", "Watch to the end to get the reward",
         "More games from VELKARO Studio are on their way.\n\nUntil then, try all three modes: "
         "Relax, Challenge and Hardcore."},
};
