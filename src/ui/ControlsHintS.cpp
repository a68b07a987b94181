// The controls hint: when it shows, and its texts in the interface's eight languages.

#include "ui/ControlsHintS.h"

#include <algorithm>
#include <array>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "ui/UIScript.h"

using Languages = SettingsManager::Languages;

namespace {

// One language's hint: the title and one line per kind of device.
struct HintTexts {
    const char* title;
    const char* keyboard;
    const char* mouse;
    const char* touch;
    const char* gamepad;
};

// By language value 1..8, as the interface's own tables.
const std::array<HintTexts, 8> kHints = {{
    {
        // Russian
        .title = "Управление",
        .keyboard = "Стрелки или WASD — полёт, P или Пробел — пауза",
        .mouse = "Зажмите кнопку мыши — корабль летит за ней",
        .touch = "Коснитесь экрана и ведите — корабль летит за пальцем",
        .gamepad = "Геймпад: стик или крестовина — полёт, Start — пауза",
    },
    {
        // English
        .title = "Controls",
        .keyboard = "Arrows or WASD to fly, P or Space to pause",
        .mouse = "Hold the mouse button: the ship follows it",
        .touch = "Touch and drag: the ship follows your finger",
        .gamepad = "Gamepad: stick or d-pad to fly, Start to pause",
    },
    {
        // Chinese
        .title = "操作说明",
        .keyboard = "方向键或 WASD 控制飞船，P 或空格键暂停",
        .mouse = "按住鼠标按键，飞船会跟随鼠标",
        .touch = "按住屏幕并拖动，飞船会跟随手指",
        .gamepad = "手柄：摇杆或方向键控制飞船，Start 键暂停",
    },
    {
        // Korean
        .title = "조작 방법",
        .keyboard = "방향키나 WASD로 이동, P나 스페이스로 일시정지",
        .mouse = "마우스 버튼을 누르고 있으면 우주선이 따라옵니다",
        .touch = "화면을 누르고 끌면 우주선이 따라옵니다",
        .gamepad = "게임패드: 스틱이나 방향키로 이동, Start로 일시정지",
    },
    {
        // Spanish
        .title = "Controles",
        .keyboard = "Flechas o WASD: volar, P o Espacio: pausa",
        .mouse = "Mantén pulsado el ratón: la nave lo sigue",
        .touch = "Toca y arrastra: la nave sigue tu dedo",
        .gamepad = "Mando: stick o cruceta para volar, Start: pausa",
    },
    {
        // German
        .title = "Steuerung",
        .keyboard = "Pfeile oder WASD: fliegen, P oder Leertaste: Pause",
        .mouse = "Maustaste halten: Das Schiff folgt ihr",
        .touch = "Berühren und ziehen: Das Schiff folgt dem Finger",
        .gamepad = "Gamepad: Stick oder Steuerkreuz, Start: Pause",
    },
    {
        // Hindi
        .title = "नियंत्रण",
        .keyboard = "तीर कुंजियाँ या WASD से उड़ाएँ, P या स्पेस से रोकें",
        .mouse = "माउस बटन दबाए रखें: यान उसके पीछे चलेगा",
        .touch = "स्क्रीन छूकर खींचें: यान आपकी उँगली के पीछे चलेगा",
        .gamepad = "गेमपैड: स्टिक या डी-पैड से उड़ाएँ, Start से रोकें",
    },
    {
        // Portuguese
        .title = "Controles",
        .keyboard = "Setas ou WASD: voar, P ou Espaço: pausa",
        .mouse = "Segure o botão do mouse: a nave o segue",
        .touch = "Toque e arraste: a nave segue seu dedo",
        .gamepad = "Controle: analógico ou direcional, Start: pausa",
    },
}};

// English for a value outside 1..8 (0 before the interface's first frame).
const HintTexts& HintsOf(Languages language) {
    int value = int(language);
    if (value < 1 || value > 8) value = int(Languages::English);
    return kHints[size_t(value - 1)];
}

eng::Text* TextOf(const eng::Ref<eng::Object>& o) {
    return o ? o->Get<eng::Text>() : nullptr;
}

bool SameDevices(const eng::InputDevices& a, const eng::InputDevices& b) {
    return a.keyboard == b.keyboard && a.mouse == b.mouse && a.touchScreen == b.touchScreen &&
           (a.pads > 0) == (b.pads > 0);
}

}  // namespace

std::string ControlsHintS::TitleText(Languages language) {
    return HintsOf(language).title;
}

std::string ControlsHintS::BodyText(Languages language, const eng::InputDevices& devices) {
    const HintTexts& t = HintsOf(language);
    std::string body;
    auto line = [&body](bool present, const char* text) {
        if (!present) return;
        if (!body.empty()) body += "\n";
        body += text;
    };
    line(devices.keyboard, t.keyboard);
    line(devices.mouse, t.mouse);
    line(devices.touchScreen, t.touch);
    line(devices.pads > 0, t.gamepad);
    return body;
}

void ControlsHintS::Start() {
    _done = eng::PreferenceStore::Instance().GetInt(kDoneKey, 0) == 1;
    Show(false);
}

void ControlsHintS::Update() {
    if (_done) return;
    GameS* game = GameS::Instance();
    ShipControl* ship = ShipControl::Current();
    if (ship && ship->HasSteered()) {
        _done = true;
        eng::PreferenceStore::Instance().SetInt(kDoneKey, 1);
        Show(false);
        return;
    }
    bool flying = game && game->IsInGame && !game->IsPaused && ship && !ship->IsDead();
    Show(flying);
    if (!flying) return;
    UIScript* ui = UIScript::Instance();
    const eng::InputDevices& devices = eng::KeyInput::Devices();
    if (!_written || (ui && ui->Language() != _language) || !SameDevices(devices, _devices))
        WriteTexts(devices);
    else
        Fit();  // the fonts may have come since (a window's painter measures them)
}

void ControlsHintS::WriteTexts(const eng::InputDevices& devices) {
    UIScript* ui = UIScript::Instance();
    _language = ui ? ui->Language() : Languages::English;
    _devices = devices;
    _written = true;
    if (eng::Text* title = TextOf(Title)) title->text = TitleText(_language);
    if (eng::Text* body = TextOf(Body)) body->text = BodyText(_language, devices);
    Fit();
}

void ControlsHintS::Fit() {
    // The card grows with the lines it has.
    eng::Text* body = TextOf(Body);
    auto* bodyRect = body ? Body->Get<eng::UiRect>() : nullptr;
    auto* cardRect = Card ? Card->Get<eng::UiRect>() : nullptr;
    if (!bodyRect || !cardRect) return;
    float width = eng::UiRect::ReferenceRectOf(*Body).width;
    float height = body->PreferredSize(width).y;
    if (bodyRect->sizeDelta.y == height) return;
    bodyRect->sizeDelta.y = height;
    cardRect->sizeDelta.y = kPadding + kTitleHeight + height + kPadding;
}

void ControlsHintS::Show(bool on) {
    if (Card && Card->ActiveSelf() != on) Card->SetActive(on);
}
