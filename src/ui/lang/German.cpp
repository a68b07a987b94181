// Every text the game shows in German, one struct per part of the interface.

#include "ui/LanguagePack.h"

const LanguagePack GermanPack = {
    .language = SettingsManager::Languages::German,
    .nativeName = "Deutsch",
    .toggleName = "ChkGerman",
    .labels =
        {
            .closeAuthors = "Schließen",
            .music = "Musik:",
            .sound = "Klang:",
            .lang = "Sprache:",
            .closeSettings = "Schließen",
            .gameContinue = "Fortsetzen",
            .newGame = "Neues Spiel",
            .settings = "die Einstellungen",
            .authors = "Autoren",
            .levelContinue = "Fortsetzen ",
            .levelRestart = "Neu starten ",
            .selectGameMode = "Wähle einen Spielmodus:",
            .cancelNewGame = "Stornieren",
            .feedback = "Feedback",
            .closeLanguage = "Schließen",
            .moreGames = "Mehr Spiele",
            .settingsButtonLang = "Deutsche",
            .pnlContinue =
                "Sehen Sie sich das Werbevideo (vollständig) an und setzen Sie das Level "
                "vom selben Ort aus fort?",
            .pnlNewGame = "Level wieder starten?",
            .highscore = "Highscore: ",
            .relax = {"Entspannen",
                      "Entspannend und beruhigend. Es ist sehr schwer zu sterben, aber möglich."},
            .challenge = {"Herausforderung",
                          "Die Anzahl der Gegner und Hindernisse lässt Sie nicht langweilen."},
            .hardcore = {"Hardcore",
                         "Nur ein Versuch. Wenn Sie sterben, beginnt das Spiel von vorne."},
            .inGame = {"Ergebnis", "DU BIST GESTORBEN (F)", "Niveau", "Warnung: BOSS!"},
            .authorLine = "VELKARO ist ein Spiel von VELKARO Studio.",
            .soundLibrary =
                "Das Spiel verwendet Klänge aus der Bibliothek VELKARO Studio Synth FX.",
            .linkWord = "Link:",
            .licenceWord = "License:",
        },
    .desktop =
        {
            .quitQuestion = "Spiel beenden?",
            .quitYes = "Ja",
            .quitNo = "Nein",
            .fullscreen = "Vollbild",
            .controls = "Steuerung",
            .keyboard = "Tastatur",
            .gamepad = "Gamepad",
            .actions = {"Nach oben", "Nach unten", "Nach links", "Nach rechts", "Pause", "Zurück",
                        "Auswählen"},
            .pressKey = "Neue Taste drücken …",
            .pressButton = "Gamepad-Taste drücken …",
            .alreadyUsedFor = "{key} ist schon mit „{action}“ belegt",
            .keepsItsUse = "{key} ist fest belegt",
            .resetDefaults = "Standard wiederherstellen",
            .gameKeys = "M: Ton an/aus · F11: Vollbild",
            .close = "Schließen",
            .linkOpened = "Im Browser geöffnet",
            .linkFailed = "Der Link ließ sich nicht öffnen",
            .soundOff = "Ton aus",
            .soundOn = "Ton an",
            .dpad = "Steuerkreuz",
        },
    .phone =
        {
            .vibration = "Vibration",
            .turnTitle = "Dreh dein Handy",
            .turnBody = "Halte es hochkant, um zu spielen. Das Spiel ist pausiert.",
        },
    .daily =
        {
            .menuButton = "Tagesherausforderung",
            .date = "{DD}.{MM}.{YYYY}",
            .rules =
                "Ein Leben im Tempo des Modus „Herausforderung“, kein Weiterspielen. Heute fliegen "
                "alle dieselbe Runde.",
            .bestToday = "Dein Bestwert heute: {score}",
            .noRunToday = "Heute noch nicht gespielt",
            .start = "Starten",
            .close = "Schließen",
        },
    .online =
        {
            .title = "Online-Bestenliste",
            .toggle = "Meine Runden an die Bestenliste senden",
            .name = "Dein Name in der Bestenliste: {name}",
            .server = "Server: {server}",
            .privacy =
                "Eingeschaltet: Nach jeder Hardcore- und Tagesrunde sendet das Spiel die "
                "Aufzeichnung, deinen Namen und einen zufälligen Schlüssel dieser "
                "Installation an diesen Server, um die Runde zu prüfen und einzuordnen. Sonst "
                "wird nichts gesendet, ausgeschaltet gar nichts. Zum Löschen deiner Runden "
                "tippe auf „Vergiss mich“.",
            .close = "Schließen",
        },
    .boards =
        {
            .title = "Bestenlisten",
            .hardcore = "Hardcore",
            .daily = "Heute",
            .loading = "Bestenliste wird geladen…",
            .off = "Online-Punkte sind aus. Schalte sie ein, um deine Runden zu senden und die "
                   "Bestenlisten zu sehen.",
            .unreachable = "Der Punktedienst ist nicht erreichbar. Prüfe deine Verbindung und "
                           "versuche es noch einmal.",
            .refused = "Der Punktedienst kann diese Bestenliste gerade nicht zeigen. Versuche es "
                       "später noch einmal.",
            .empty = "Auf dieser Liste steht noch keine Runde. Sei der Erste!",
            .you = "Dein Platz: {rank} · {score}",
            .youUnranked = "Du hast noch keine Runde auf dieser Liste",
            .retry = "Erneut versuchen",
            .close = "Schließen",
            .rankToday = "Dein Platz heute: {rank}",
            .rankTodayLoading = "Dein Platz heute: …",
            .rankTodayNone = "Heute noch nicht auf der Liste",
            .rankTodayOffline = "Platz heute: Dienst nicht erreichbar",
            .watchLoading = "Die Aufzeichnung wird geladen…",
            .watchRefused =
                "Diese Aufzeichnung lässt sich nicht abspielen: Sie ist beschädigt oder "
                "stammt aus einer anderen Version des Spiels.",
            .watchGone = "Diese Runde ist nicht mehr beim Punktedienst.",
            .watchHint = "Zurück führt zu den Bestenlisten",
        },
    .runResult =
        {
            .sending = "Runde wird an die Bestenliste gesendet …",
            .verified = "Runde bestätigt: Platz {rank}",
            .rejected = "Runde nicht angenommen: {reason}",
            .unranked = "Ohne Wertung: offline begonnen",
            .unrankedLate = "Ohne Wertung: am Ende keine Verbindung",
            .later = "Keine Verbindung: wird später gesendet",
            .changed = "die Wiedergabe verlief anders",
            .aids = "sie nutzte Hilfen, die das Spiel nicht hat",
            .clock = "die Zeiten passen nicht zusammen",
            .other = "sie ist kein neues Spiel dieser Liste",
        },
    .forgetMe =
        {
            .button = "Vergiss mich",
            .question = "Runden und Namen dieser Installation aus der Bestenliste löschen?",
            .yes = "Löschen",
            .no = "Behalten",
            .working = "Frage beim Server an …",
            .done = "Erledigt: Die Runden dieser Installation sind gelöscht",
            .unreachable = "Server nicht erreichbar; nichts wurde gelöscht",
            .refused = "Der Server hat abgelehnt; nichts wurde gelöscht",
        },
    .name =
        {
            .saved = "Name gespeichert",
            .empty = "Gib einen Namen ein",
            .tooLong = "Höchstens 16 Zeichen",
            .notText = "Dieses Zeichen ist nicht erlaubt",
            .invisible = "Unsichtbare Zeichen und besondere Leerzeichen sind nicht erlaubt",
            .edgeSpace = "Der Name darf nicht mit einem Leerzeichen beginnen oder enden",
        },
    .controlsHint =
        {
            .title = "Steuerung",
            .keyboard = "Pfeile oder WASD: fliegen, P oder Leertaste: Pause",
            .mouse = "Maustaste halten: Das Schiff folgt ihr",
            .touch = "Berühren und ziehen: Das Schiff folgt dem Finger",
            .gamepad = "Gamepad: Stick oder Steuerkreuz, Start: Pause",
        },
    .adStandIn =
        {"Hardcore: ein Schiff, ein Leben. Wie weit kommen Sie?", "Video mit Belohnung",
         "Eine kurze Pause statt einer Werbung",
         "Sehen Sie es bis zum Ende, um die Belohnung zu erhalten",
         "Weitere Spiele von VELKARO Studio sind unterwegs.\n\nBis dahin: Probieren Sie alle drei "
         "Modi aus – Entspannen, Herausforderung und Hardcore."},
};
