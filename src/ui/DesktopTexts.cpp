#include "ui/DesktopTexts.h"

#include <utility>

using Languages = SettingsManager::Languages;

namespace {

// By language value 1..8.
const std::array<DesktopTexts, 8> kTexts = {{
    {
        // Russian
        .quitQuestion = "Выйти из игры?",
        .quitYes = "Да",
        .quitNo = "Нет",
        .fullscreen = "Полный экран",
        .controls = "Управление",
        .keyboard = "Клавиатура",
        .gamepad = "Геймпад",
        .actions = {"Вверх", "Вниз", "Влево", "Вправо", "Пауза", "Назад", "Выбрать"},
        .pressKey = "Нажмите клавишу…",
        .pressButton = "Нажмите кнопку…",
        .alreadyUsedFor = "{key} уже назначена на «{action}»",
        .keepsItsUse = "{key} — служебная клавиша",
        .resetDefaults = "По умолчанию",
        .gameKeys = "M — звук вкл./выкл. · F11 — полный экран",
        .close = "Закрыть",
        .linkOpened = "Открыто в браузере",
        .linkFailed = "Не удалось открыть ссылку",
        .soundOff = "Звук выключен",
        .soundOn = "Звук включён",
        .dpad = "Крестовина",
    },
    {
        // English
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
    {
        // Chinese
        .quitQuestion = "退出游戏？",
        .quitYes = "是",
        .quitNo = "否",
        .fullscreen = "全屏",
        .controls = "按键设置",
        .keyboard = "键盘",
        .gamepad = "手柄",
        .actions = {"上", "下", "左", "右", "暂停", "返回", "确认"},
        .pressKey = "请按下新按键…",
        .pressButton = "请按下手柄按钮…",
        .alreadyUsedFor = "{key} 已用于“{action}”",
        .keepsItsUse = "{key} 为保留键",
        .resetDefaults = "恢复默认",
        .gameKeys = "M：声音开关 · F11：全屏",
        .close = "关闭",
        .linkOpened = "已在浏览器中打开",
        .linkFailed = "无法打开链接",
        .soundOff = "声音已关闭",
        .soundOn = "声音已开启",
        .dpad = "方向键",
    },
    {
        // Korean
        .quitQuestion = "게임을 종료할까요?",
        .quitYes = "예",
        .quitNo = "아니요",
        .fullscreen = "전체 화면",
        .controls = "조작 설정",
        .keyboard = "키보드",
        .gamepad = "게임패드",
        .actions = {"위", "아래", "왼쪽", "오른쪽", "일시정지", "뒤로", "선택"},
        .pressKey = "새 키를 누르세요…",
        .pressButton = "새 버튼을 누르세요…",
        .alreadyUsedFor = "{key}: 이미 '{action}'에 지정됨",
        .keepsItsUse = "{key}: 게임 전용 키입니다",
        .resetDefaults = "기본값으로 되돌리기",
        .gameKeys = "M: 소리 켜기/끄기 · F11: 전체 화면",
        .close = "닫기",
        .linkOpened = "브라우저에서 열었습니다",
        .linkFailed = "링크를 열 수 없습니다",
        .soundOff = "소리 끔",
        .soundOn = "소리 켬",
        .dpad = "방향 패드",
    },
    {
        // Spanish
        .quitQuestion = "¿Salir del juego?",
        .quitYes = "Sí",
        .quitNo = "No",
        .fullscreen = "Pantalla completa",
        .controls = "Controles",
        .keyboard = "Teclado",
        .gamepad = "Mando",
        .actions = {"Arriba", "Abajo", "Izquierda", "Derecha", "Pausa", "Atrás", "Aceptar"},
        .pressKey = "Pulsa una tecla…",
        .pressButton = "Pulsa un botón…",
        .alreadyUsedFor = "{key} ya se usa para «{action}»",
        .keepsItsUse = "{key}: tecla reservada",
        .resetDefaults = "Valores predeterminados",
        .gameKeys = "M: sonido sí/no · F11: pantalla completa",
        .close = "Cerrar",
        .linkOpened = "Abierto en el navegador",
        .linkFailed = "No se pudo abrir el enlace",
        .soundOff = "Sonido desactivado",
        .soundOn = "Sonido activado",
        .dpad = "Cruceta",
    },
    {
        // German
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
    {
        // Hindi
        .quitQuestion = "खेल से बाहर निकलें?",
        .quitYes = "हाँ",
        .quitNo = "नहीं",
        .fullscreen = "पूर्ण स्क्रीन",
        .controls = "नियंत्रण",
        .keyboard = "कीबोर्ड",
        .gamepad = "गेमपैड",
        .actions = {"ऊपर", "नीचे", "बाएँ", "दाएँ", "रोकें", "वापस", "चुनें"},
        .pressKey = "कोई कुंजी दबाएँ…",
        .pressButton = "कोई बटन दबाएँ…",
        .alreadyUsedFor = "{key} पहले से “{action}” के लिए है",
        .keepsItsUse = "{key} आरक्षित है",
        .resetDefaults = "डिफ़ॉल्ट पर लौटाएँ",
        .gameKeys = "M: आवाज़ चालू/बंद · F11: पूर्ण स्क्रीन",
        .close = "बंद करें",
        .linkOpened = "ब्राउज़र में खोला गया",
        .linkFailed = "लिंक नहीं खुल सका",
        .soundOff = "आवाज़ बंद",
        .soundOn = "आवाज़ चालू",
        .dpad = "डी-पैड",
    },
    {
        // Portuguese
        .quitQuestion = "Sair do jogo?",
        .quitYes = "Sim",
        .quitNo = "Não",
        .fullscreen = "Tela cheia",
        .controls = "Controles",
        .keyboard = "Teclado",
        .gamepad = "Controle",
        .actions = {"Cima", "Baixo", "Esquerda", "Direita", "Pausa", "Voltar", "Confirmar"},
        .pressKey = "Pressione uma tecla…",
        .pressButton = "Pressione um botão…",
        .alreadyUsedFor = "{key} já está em uso: “{action}”",
        .keepsItsUse = "{key}: tecla reservada",
        .resetDefaults = "Restaurar padrões",
        .gameKeys = "M: som liga/desliga · F11: tela cheia",
        .close = "Fechar",
        .linkOpened = "Aberto no navegador",
        .linkFailed = "Não foi possível abrir o link",
        .soundOff = "Som desligado",
        .soundOn = "Som ligado",
        .dpad = "Direcional",
    },
}};

// What the caps say, where it is not the key's own letter or number.
constexpr std::pair<eng::Key, const char*> kCaps[] = {
    {eng::Key::Left, "←"},      {eng::Key::Right, "→"},     {eng::Key::Up, "↑"},
    {eng::Key::Down, "↓"},      {eng::Key::Space, "Space"}, {eng::Key::Enter, "Enter"},
    {eng::Key::Tab, "Tab"},     {eng::Key::Escape, "Esc"},  {eng::Key::Backspace, "Backspace"},
    {eng::Key::Shift, "Shift"}, {eng::Key::Ctrl, "Ctrl"},   {eng::Key::Home, "Home"},
    {eng::Key::End, "End"},     {eng::Key::PageUp, "PgUp"}, {eng::Key::PageDown, "PgDn"},
    {eng::Key::Insert, "Ins"},  {eng::Key::Delete, "Del"},
};

constexpr std::pair<eng::PadButton, const char*> kPadArrows[] = {
    {eng::PadButton::DpadUp, "↑"},
    {eng::PadButton::DpadDown, "↓"},
    {eng::PadButton::DpadLeft, "←"},
    {eng::PadButton::DpadRight, "→"},
};

constexpr std::pair<eng::PadButton, const char*> kPadCaps[] = {
    {eng::PadButton::A, "A"},
    {eng::PadButton::B, "B"},
    {eng::PadButton::X, "X"},
    {eng::PadButton::Y, "Y"},
    {eng::PadButton::Back, "Back"},
    {eng::PadButton::Start, "Start"},
    {eng::PadButton::LeftShoulder, "LB"},
    {eng::PadButton::RightShoulder, "RB"},
};

void Replace(std::string& text, const std::string& field, const std::string& value) {
    if (size_t at = text.find(field); at != std::string::npos)
        text.replace(at, field.size(), value);
}

}  // namespace

const DesktopTexts& DesktopTexts::Of(Languages language) {
    const int i = int(language);
    return kTexts[i >= 1 && i <= 8 ? size_t(i - 1) : size_t(Languages::English) - 1];
}

std::string DesktopTexts::KeyCap(eng::Key key) {
    for (const auto& [k, cap] : kCaps)
        if (k == key) return cap;
    // Letters, digits and function keys: their harness name, as the cap prints it.
    std::string name = eng::KeyInput::Name(key);
    for (char& c : name) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

std::string DesktopTexts::PadCap(eng::PadButton button, Languages language) {
    for (const auto& [b, arrow] : kPadArrows)
        if (b == button) return std::string(Of(language).dpad) + " " + arrow;
    for (const auto& [b, cap] : kPadCaps)
        if (b == button) return cap;
    return "?";
}

std::string DesktopTexts::KeysText(eng::Action action) {
    std::string text;
    for (eng::Key key : eng::KeyBindings::Keys(action)) {
        if (!text.empty()) text += " / ";
        text += KeyCap(key);
    }
    return text;
}

std::string DesktopTexts::Fill(std::string text, const std::string& key,
                               const std::string& action) {
    Replace(text, "{key}", key);
    Replace(text, "{action}", action);
    return text;
}

std::vector<std::string> DesktopTexts::All(Languages language) {
    const DesktopTexts& t = Of(language);
    std::vector<std::string> all = {
        t.quitQuestion, t.quitYes,    t.quitNo,     t.fullscreen,  t.controls,
        t.keyboard,     t.gamepad,    t.pressKey,   t.pressButton, t.resetDefaults,
        t.close,        t.linkOpened, t.linkFailed, t.soundOff,    t.soundOn,
    };
    for (const char* action : t.actions) all.push_back(action);
    for (int k = int(eng::Key::None) + 1; k < int(eng::Key::Count); ++k)
        all.push_back(KeyCap(eng::Key(k)));
    for (int b = 0; b < int(eng::PadButton::Count); ++b)
        all.push_back(PadCap(eng::PadButton(b), language));
    // The refusals at their longest: the widest cap and action name.
    for (const char* action : t.actions) {
        all.push_back(Fill(t.alreadyUsedFor, KeyCap(eng::Key::Backspace), action));
        all.push_back(Fill(t.alreadyUsedFor, PadCap(eng::PadButton::DpadRight, language), action));
    }
    all.push_back(Fill(t.keepsItsUse, KeyCap(eng::Key::Space), ""));
    return all;
}
