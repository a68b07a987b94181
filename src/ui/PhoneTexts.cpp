#include "ui/PhoneTexts.h"

#include <array>

namespace {

// By language value 1..8, as the interface's own tables.
const std::array<PhoneTexts, 8> kTexts = {{
    {
        // Russian
        .vibration = "Вибрация",
        .turnTitle = "Поверните телефон",
        .turnBody = "Держите его вертикально, чтобы играть. Игра на паузе.",
    },
    {
        // English
        .vibration = "Vibration",
        .turnTitle = "Turn your phone",
        .turnBody = "Hold it upright to play. The game is paused.",
    },
    {
        // Chinese
        .vibration = "振动",
        .turnTitle = "请竖起手机",
        .turnBody = "竖屏握持即可继续游戏，游戏已暂停。",
    },
    {
        // Korean
        .vibration = "진동",
        .turnTitle = "휴대폰을 세워 주세요",
        .turnBody = "세로로 들고 플레이하세요. 게임이 일시정지되었습니다.",
    },
    {
        // Spanish
        .vibration = "Vibración",
        .turnTitle = "Gira el teléfono",
        .turnBody = "Ponlo en vertical para jugar. El juego está en pausa.",
    },
    {
        // German
        .vibration = "Vibration",
        .turnTitle = "Dreh dein Handy",
        .turnBody = "Halte es hochkant, um zu spielen. Das Spiel ist pausiert.",
    },
    {
        // Hindi
        .vibration = "कंपन",
        .turnTitle = "फ़ोन घुमाएँ",
        .turnBody = "खेलने के लिए फ़ोन को सीधा पकड़ें। खेल रुका हुआ है।",
    },
    {
        // Portuguese
        .vibration = "Vibração",
        .turnTitle = "Gire o celular",
        .turnBody = "Segure-o na vertical para jogar. O jogo está pausado.",
    },
}};

}  // namespace

const PhoneTexts& PhoneTexts::Of(SettingsManager::Languages language) {
    int value = int(language);
    if (value < 1 || value > 8) value = int(SettingsManager::Languages::English);
    return kTexts[size_t(value - 1)];
}
