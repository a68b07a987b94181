// The interface's eight languages: every label text, the mode texts for the start buttons,
// the four in-game texts, the authors text, and the operations of UIScript that apply them.

#include <array>
#include <string>

#include "engine/ui/Text.h"
#include "game/SettingsManager.h"
#include "ui/AdStandInTexts.h"
#include "ui/BoardsPanelS.h"
#include "ui/DailyPanelS.h"
#include "ui/DesktopPanelsS.h"
#include "ui/OnlinePanelS.h"
#include "ui/UIScript.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;
using Languages = SettingsManager::Languages;

namespace {

struct ModeText {
    const char* name;
    const char* description;
};

// Everything one language says. Texts are quoted exactly, trailing blanks included.
struct LanguageTexts {
    // Labels.
    const char* closeAuthors;
    const char* music;
    const char* sound;
    const char* lang;
    const char* closeSettings;
    const char* gameContinue;
    const char* newGame;
    const char* settings;
    const char* authors;
    const char* levelContinue;
    const char* levelRestart;
    const char* selectGameMode;
    const char* cancelNewGame;
    const char* feedback;
    const char* closeLanguage;
    const char* moreGames;
    const char* settingsButtonLang;
    // The death panel's two questions.
    const char* pnlContinue;
    const char* pnlNewGame;
    // The start buttons.
    const char* highscore;
    ModeText relax;
    ModeText challenge;
    ModeText hardcore;
    // In-game texts, by TextItemTypes.
    std::array<const char*, 4> inGame;
    // The authors text: what differs between languages.
    const char* authorLine;
    const char* soundLibrary;
    const char* linkWord;
    const char* licenceWord;
};

// By language value 1..8.
const std::array<LanguageTexts, 8> kTexts = {{
    {
        // Russian
        .closeAuthors = "Закрыть",
        .music = "Музыка:",
        .sound = "Звуки:",
        .lang = "Язык:",
        .closeSettings = "Закрыть",
        .gameContinue = "Продолжить",
        .newGame = "Новая игра",
        .settings = "Настройки",
        .authors = "Авторы",
        .levelContinue = "Продолжить ",
        .levelRestart = "Сначала ",
        .selectGameMode = "Выберите режим игры:",
        .cancelNewGame = "Отмена",
        .feedback = "Отзыв",
        .closeLanguage = "Закрыть",
        .moreGames = "Больше игр",
        .settingsButtonLang = "Русский",
        .pnlContinue =
            "Посмотреть рекламное видео (полностью) и продолжить уровень с того же места?",
        .pnlNewGame = "Начать уровень сначала?",
        .highscore = "Рекорд: ",
        .relax = {"Отдых", "Расслабляю щий и успока ивающий. Очень сложно погибнуть, но возможно."},
        .challenge = {"Вызов", "Количество противников и препятствий не дадут вам заскучать."},
        .hardcore = {"Хардкор", "Только одна попытка. При гибели игра начинается сначала."},
        .inGame = {"Очки", "ВЫ ПОГИБЛИ (F)", "Уровень", "Внимание: БОСС!"},
        .authorLine = "Автор игры VELKARO — VELKARO Studio.",
        .soundLibrary = "В игре используются звуки из библиотеки VELKARO Studio Synth FX.",
        .linkWord = "Link:",
        .licenceWord = "License:",
    },
    {
        // English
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
    {
        // Chinese. Its table has no feedback caption of its own; "反馈" is the usual word.
        .closeAuthors = "关",
        .music = "音乐",
        .sound = "音效",
        .lang = "语言",
        .closeSettings = "关",
        .gameContinue = "继续",
        .newGame = "新游戏",
        .settings = "设置",
        .authors = "开发者",
        .levelContinue = "继续",
        .levelRestart = "重新开始",
        .selectGameMode = "选择一个游戏模式",
        .cancelNewGame = "取消",
        .feedback = "反馈",
        .closeLanguage = "关",
        .moreGames = "更多游戏",
        .settingsButtonLang = "中文",
        .pnlContinue = "是否观看视频广告，在当前位置继续此关卡？",
        .pnlNewGame = "重现开始关卡？",
        .highscore = "最高分 ",
        .relax = {"简单模式", "简单且轻松，此模式很难失败，但是也有可能。"},
        .challenge = {"挑战模式", "此模式下的敌军和障碍物数量，不会让你无聊的。"},
        .hardcore = {"困难模式", "你只有一次机会，失败了，游戏结束。"},
        .inGame = {"得分", "你坠机了", "关卡", "警告：首领！"},
        .authorLine = "VELKARO 由 VELKARO Studio 制作。",
        .soundLibrary = "本游戏使用了 VELKARO Studio Synth FX 音效库中的声音。",
        .linkWord = "链接：",
        .licenceWord = "许可：",
    },
    {
        // Korean
        .closeAuthors = "닫기",
        .music = "음악:",
        .sound = "소리:",
        .lang = "언어:",
        .closeSettings = "닫기",
        .gameContinue = "계속하다",
        .newGame = "새로운 게임",
        .settings = "설정",
        .authors = "저자",
        .levelContinue = "계속하다 ",
        .levelRestart = "재시작 ",
        .selectGameMode = "게임 모드를 선택하십시오:",
        .cancelNewGame = "취소",
        .feedback = "피드백",
        .closeLanguage = "닫기",
        .moreGames = "더 많은 게임",
        .settingsButtonLang = "한국어",
        .pnlContinue = "광고 비디오 (전체)를보고 같은 장소에서 레벨을 계속 유지 하시겠습니까?",
        .pnlNewGame = "다시 레벨을 시작 하시겠습니까?",
        .highscore = "높은 점수: ",
        .relax = {"편하게 하다", "편안하고 진정. 죽기는 매우 어렵지만 가능합니다."},
        .challenge = {"도전", "상대와 장애물의 수는 지루해하지 않습니다."},
        .hardcore = {"하드 코어", "한 번만 시도하십시오. 죽으면 게임이 다시 시작됩니다."},
        .inGame = {"점수", "너는 죽었다", "수평", "경고: 사장님!"},
        .authorLine = "VELKARO는 VELKARO Studio가 만들었습니다.",
        .soundLibrary = "이 게임은 VELKARO Studio Synth FX 사운드 라이브러리의 소리를 사용합니다.",
        .linkWord = "Link:",
        .licenceWord = "License:",
    },
    {
        // Spanish
        .closeAuthors = "Cerrar",
        .music = "Música:",
        .sound = "Sonido:",
        .lang = "Idioma:",
        .closeSettings = "Cerrar",
        .gameContinue = "Seguir",
        .newGame = "Nuevo juego",
        .settings = "Configuraciones",
        .authors = "Autores",
        .levelContinue = "Seguir ",
        .levelRestart = "Reiniciar ",
        .selectGameMode = "Elige un modo de juego:",
        .cancelNewGame = "Cancelar",
        .feedback = "Retroalimentación",
        .closeLanguage = "Cerrar",
        .moreGames = "Más juegos",
        .settingsButtonLang = "Espanol",
        .pnlContinue = "¿Mira el video publicitario (en su totalidad) y continúa el nivel desde "
                       "el mismo lugar?",
        .pnlNewGame = "Comience el nivel nuevamente?",
        .highscore = "Puntuación más alta: ",
        .relax = {"Relajarse", "Relajante y relajante. Es muy difícil morir, pero es posible."},
        .challenge = {"Desafío", "La cantidad de oponentes y obstáculos no te dejarán aburrir."},
        .hardcore = {"Duro", "Solo un intento. Si mueres, el juego comienza de nuevo."},
        .inGame = {"Puntuación", "Moriste (F)", "Nivel", "Advertencia: JEFE!"},
        .authorLine = "VELKARO es un juego de VELKARO Studio.",
        .soundLibrary = "El juego usa sonidos de la biblioteca VELKARO Studio Synth FX.",
        .linkWord = "Link:",
        .licenceWord = "License:",
    },
    {
        // German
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
        .pnlContinue = "Sehen Sie sich das Werbevideo (vollständig) an und setzen Sie das Level "
                       "vom selben Ort aus fort?",
        .pnlNewGame = "Level wieder starten?",
        .highscore = "Highscore: ",
        .relax = {"Entspannen",
                  "Entspannend und beruhigend. Es ist sehr schwer zu sterben, aber möglich."},
        .challenge = {"Herausforderung",
                      "Die Anzahl der Gegner und Hindernisse lässt Sie nicht langweilen."},
        .hardcore = {"Hardcore", "Nur ein Versuch. Wenn Sie sterben, beginnt das Spiel von vorne."},
        .inGame = {"Ergebnis", "DU BIST GESTORBEN (F)", "Niveau", "Warnung: BOSS!"},
        .authorLine = "VELKARO ist ein Spiel von VELKARO Studio.",
        .soundLibrary = "Das Spiel verwendet Klänge aus der Bibliothek VELKARO Studio Synth FX.",
        .linkWord = "Link:",
        .licenceWord = "License:",
    },
    {
        // Hindi
        .closeAuthors = "बंद करे",
        .music = "संगीत:",
        .sound = "ध्वनि:",
        .lang = "भाषा: हिन्दी:",
        .closeSettings = "बंद करे",
        .gameContinue = "जारी रखें",
        .newGame = "नया खेल",
        .settings = "समायोजन",
        .authors = "लेखक",
        .levelContinue = "जारी रखें ",
        .levelRestart = "पुनः आरंभ करें ",
        .selectGameMode = "गेम मोड चुनें:",
        .cancelNewGame = "रद्द करना",
        .feedback = "प्रतिपुष्टि",
        .closeLanguage = "बंद करे",
        .moreGames = "और खेल",
        .settingsButtonLang = "हिन्दी",
        .pnlContinue = "विज्ञापन वीडियो देखें (पूर्ण रूप से) और उसी स्थान से स्तर जारी रखें?",
        .pnlNewGame = "फिर से स्तर शुरू करें?",
        .highscore = "उच्च स्कोर: ",
        .relax = {"आराम करें। |", "आराम और सुखदायक। मरना बहुत मुश्किल है, लेकिन संभव है."},
        .challenge = {"चुनौती", "विरोधियों और बाधाओं की संख्या आपको ऊब नहीं होने देगी."},
        .hardcore = {"कट्टर", "केवल एक प्रयास। यदि आप मर जाते हैं, तो खेल शुरू हो जाता है."},
        .inGame = {"स्कोर", "आप मर गए", "स्तर", "चेतावनी: मालिक!"},
        .authorLine = "VELKARO को VELKARO Studio ने बनाया है।",
        .soundLibrary = "यह खेल VELKARO Studio Synth FX ध्वनि लाइब्रेरी की ध्वनियों का उपयोग करता है।",
        .linkWord = "Link:",
        .licenceWord = "License:",
    },
    {
        // Portuguese
        .closeAuthors = "Fechar",
        .music = "Música:",
        .sound = "Som:",
        .lang = "Língua:",
        .closeSettings = "Fechar",
        .gameContinue = "Continuar",
        .newGame = "Novo jogo",
        .settings = "Configurações",
        .authors = "Autores",
        .levelContinue = "Continuar ",
        .levelRestart = "Reiniciar ",
        .selectGameMode = "Escolha um modo de jogo:",
        .cancelNewGame = "Cancelar",
        .feedback = "Comentários",
        .closeLanguage = "Fechar",
        .moreGames = "Mais jogos",
        .settingsButtonLang = "Portugues",
        .pnlContinue =
            "Assista ao vídeo publicitário (na íntegra) e continue o nível no mesmo local?",
        .pnlNewGame = "Comece o nível novamente?",
        .highscore = "Pontuação máxima: ",
        .relax = {"Relaxar", "Relaxante e calmante. É muito difícil morrer, mas é possível."},
        .challenge = {"Desafio",
                      "O número de oponentes e obstáculos não vai deixar você ficar entediado."},
        .hardcore = {"Hardcore", "Apenas uma tentativa. Se você morrer, o jogo recomeça."},
        .inGame = {"Ponto", "VOCÊ MORREU (F)", "Nível", "Aviso: PATRÃO!"},
        .authorLine = "VELKARO é um jogo da VELKARO Studio.",
        .soundLibrary = "O jogo usa sons da biblioteca VELKARO Studio Synth FX.",
        .linkWord = "Link:",
        .licenceWord = "License:",
    },
}};

// The texts of a language; English for any value outside 1..8.
const LanguageTexts& TextsOf(Languages language) {
    int value = int(language);
    if (value < 1 || value > 8) value = int(Languages::English);
    return kTexts[size_t(value - 1)];
}

// The game's own music and sounds: made for it, by its own studio, under one licence.
// The same in every language.
constexpr const char* kComposer = "VELKARO Studio";
constexpr const char* kLicenceDeed = "https://creativecommons.org/licenses/by/4.0/";
constexpr const char* kLicenceLegalCode = "https://creativecommons.org/licenses/by/4.0/legalcode";
// No-break spaces keep the licence name on one line when a sound line wraps.
constexpr const char* kLicenceName = "CC\u00A0BY\u00A04.0";
constexpr const char* kSoundOrigin = "synthesised in the game";
constexpr std::array<const char*, 4> kSongTitles = {
    "Nebula Run",
    "Ion Storm",
    "Starlit Drift",
    "Crimson Comet",
};
constexpr std::array<const char*, 8> kSoundTitles = {
    "Deep Explosion",     "Crackling Explosion", "Single Energy Ball", "Double Energy Ball",
    "Triple Energy Ball", "Laser Beam",          "Laser Pulse",        "Homing Rocket Launch",
};

// 26 lines: the author, an empty line, the music heading, three lines per song, an empty
// line, the sound heading, the sound-library sentence, one line per sound.
std::string AuthorsText(const LanguageTexts& t) {
    const std::string nl = "\n";
    std::string s = std::string(t.authorLine) + nl + nl + t.music;
    for (const char* title : kSongTitles) {
        s += nl + "\"" + title + " - " + kComposer + "\"";
        s += nl + t.linkWord + " " + kLicenceDeed;
        s += nl + t.licenceWord + " " + kLicenceLegalCode;
    }
    s += nl + nl + t.sound;
    s += nl + t.soundLibrary;
    for (const char* title : kSoundTitles)
        s += nl + "\"" + title + "\" - " + kComposer + " (" + kSoundOrigin + ") " + kLicenceName;
    return s;
}

}  // namespace

void UIScript::SetLabel(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (!label) return;
    if (eng::Text* t = MultiExtender::GetText(label)) t->text = text;
}

void UIScript::SetLanguage() {
    switch (int(SettingsManager::GetLanguage())) {
        case 1:
            SetRussian();
            break;
        case 2:
            SetEnglish();
            break;
        case 3:
            SetChinese();
            break;
        case 4:
            SetKorean();
            break;
        case 5:
            SetSpanish();
            break;
        case 6:
            SetGerman();
            break;
        case 7:
            SetHindi();
            break;
        case 8:
            SetPortuguese();
            break;
        case 9:
            SetChinese();
            break;  // Unknown, also what a fresh install holds
        default:
            SetEnglish();
            break;
    }
}

void UIScript::SetRussian() {
    ApplyLanguage(Languages::Russian);
}
void UIScript::SetEnglish() {
    ApplyLanguage(Languages::English);
}
void UIScript::SetChinese() {
    ApplyLanguage(Languages::Chinese);
}
void UIScript::SetKorean() {
    ApplyLanguage(Languages::Korean);
}
void UIScript::SetSpanish() {
    ApplyLanguage(Languages::Spanish);
}
void UIScript::SetGerman() {
    ApplyLanguage(Languages::German);
}
void UIScript::SetHindi() {
    ApplyLanguage(Languages::Hindi);
}
void UIScript::SetPortuguese() {
    ApplyLanguage(Languages::Portuguese);
}

void UIScript::ApplyLanguage(Languages language) {
    _language = language;
    const LanguageTexts& t = TextsOf(language);
    SetLabel(_textButtonCloseAuthors, t.closeAuthors);
    SetLabel(_TxtMusic, t.music);
    SetLabel(_TxtSound, t.sound);
    SetLabel(_TxtLang, t.lang);
    SetLabel(_TextButtonCloseSettings, t.closeSettings);
    SetLabel(_TextbtnGameContinue, t.gameContinue);
    SetLabel(_textbtnNewGame, t.newGame);
    SetLabel(_textbtnSettings, t.settings);
    SetLabel(_textbtnAuthors, t.authors);
    SetLabel(_TextbtnLevelContinue, t.levelContinue);
    SetLabel(_TextbtnLevelRestart, t.levelRestart);
    SetLabel(_TextPanelSelectGameMode, t.selectGameMode);
    SetLabel(_TextButtonCancelNewGame, t.cancelNewGame);
    SetLabel(_TextButtonFeedback, t.feedback);
    SetLabel(_TextButtonCloseLanguage, t.closeLanguage);
    SetLabel(_TextbtnMoreGames, t.moreGames);
    SetLabel(_TextSettingsButtonLang, t.settingsButtonLang);
    SetLabel(_TextpnlContinue, t.pnlContinue);
    SetLabel(_TextpnlNewGame, t.pnlNewGame);
    SetLabel(_TextPanelAuthors, AuthorsText(t));
    // The advertising service's own screens speak the same language.
    if (eng::AdService* ads = eng::AdService::Current())
        ads->SetTexts(AdStandInTexts(language, t.closeAuthors, t.moreGames));
    // And the desktop's own panels (their texts are in DesktopTexts.cpp).
    if (DesktopPanelsS* desktop = GetObject().Get<DesktopPanelsS>()) desktop->WriteTexts(language);
    // And the daily challenge's (DailyTexts.cpp).
    if (DailyPanelS* daily = GetObject().Get<DailyPanelS>()) daily->WriteTexts(language);
    // And the online-scores page's (OnlineTexts.cpp).
    if (OnlinePanelS* online = GetObject().Get<OnlinePanelS>()) online->WriteTexts(language);
    // And the boards' (BoardsTexts.cpp).
    if (BoardsPanelS* boards = GetObject().Get<BoardsPanelS>()) boards->WriteTexts(language);
}

void UIScript::WriteStartButtonTexts() {
    const LanguageTexts& t = TextsOf(_language);
    auto compose = [&t](const ModeText& mode, int best) {
        return std::string(mode.name) + "\n\n" + mode.description + "\n\n" + t.highscore +
               std::to_string(best);
    };
    SetLabel(_TextButtonStartRelax, compose(t.relax, SettingsManager::GetHighscoreRelax()));
    SetLabel(_TextButtonStartChallenge,
             compose(t.challenge, SettingsManager::GetHighscoreChallenge()));
    SetLabel(_TextButtonStartHardcore,
             compose(t.hardcore, SettingsManager::GetHighscoreHardcore()));
}

std::string UIScript::GetTranslatedText(TextItemTypes ttype) {
    int index = int(ttype);
    if (index < 0 || index > 3) {
        // Every member is inside 0..3, so a value out here has only its number for a name.
        MultiExtender::Log("GetTranslatedText: ERROR: ttype=" + std::to_string(index));
        return "";
    }
    return TextsOf(_language).inGame[size_t(index)];
}
