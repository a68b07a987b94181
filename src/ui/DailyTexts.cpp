#include "ui/DailyTexts.h"

#include <array>

using Languages = SettingsManager::Languages;

namespace {

// By language value 1..8.
const std::array<DailyTexts, 8> kTexts = {{
    {
        // Russian
        .menuButton = "Испытание дня",
        .date = "{DD}.{MM}.{YYYY}",
        .rules = "Одна жизнь, темп «Вызова», без продолжений. Сегодня у всех один и тот же полёт.",
        .bestToday = "Лучший за сегодня: {score}",
        .noRunToday = "Сегодня вы ещё не летали",
        .start = "Начать",
        .close = "Закрыть",
    },
    {
        // English
        .menuButton = "Daily challenge",
        .date = "{YYYY}-{MM}-{DD}",
        .rules = "One life at Challenge pace, no continues. Everyone flies the same run today.",
        .bestToday = "Your best today: {score}",
        .noRunToday = "No run yet today",
        .start = "Start",
        .close = "Close",
    },
    {
        // Chinese
        .menuButton = "每日挑战",
        .date = "{YYYY}年{M}月{D}日",
        .rules = "挑战模式的节奏，只有一条命，不能续关。今天所有人飞的都是同一局。",
        .bestToday = "今日最佳：{score}",
        .noRunToday = "今天还没有挑战过",
        .start = "开始",
        .close = "关闭",
    },
    {
        // Korean
        .menuButton = "오늘의 도전",
        .date = "{YYYY}년 {M}월 {D}일",
        .rules = "도전 모드의 속도, 목숨은 하나, 이어하기는 없습니다. 오늘은 모두가 같은 판을 "
                 "비행합니다.",
        .bestToday = "오늘의 최고 점수: {score}",
        .noRunToday = "오늘은 아직 플레이하지 않았습니다",
        .start = "시작",
        .close = "닫기",
    },
    {
        // Spanish
        .menuButton = "Desafío del día",
        .date = "{DD}/{MM}/{YYYY}",
        .rules = "Una sola vida al ritmo de Desafío, sin continuar. Hoy todos juegan la misma "
                 "partida.",
        .bestToday = "Tu mejor de hoy: {score}",
        .noRunToday = "Aún no has jugado hoy",
        .start = "Empezar",
        .close = "Cerrar",
    },
    {
        // German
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
    {
        // Hindi
        .menuButton = "आज की चुनौती",
        .date = "{DD}/{MM}/{YYYY}",
        .rules = "चुनौती मोड की रफ़्तार, सिर्फ़ एक जान, दोबारा जारी नहीं। आज सब एक ही उड़ान भरेंगे।",
        .bestToday = "आज का सर्वश्रेष्ठ: {score}",
        .noRunToday = "आज आपने अभी तक नहीं खेला",
        .start = "शुरू करें",
        .close = "बंद करें",
    },
    {
        // Portuguese
        .menuButton = "Desafio do dia",
        .date = "{DD}/{MM}/{YYYY}",
        .rules = "Uma vida só, no ritmo do Desafio, sem continuar. Hoje todos jogam a mesma "
                 "partida.",
        .bestToday = "Seu melhor de hoje: {score}",
        .noRunToday = "Você ainda não jogou hoje",
        .start = "Começar",
        .close = "Fechar",
    },
}};

std::string Replace(std::string text, const std::string& name, const std::string& value) {
    size_t at = text.find(name);
    while (at != std::string::npos) {
        text.replace(at, name.size(), value);
        at = text.find(name, at + value.size());
    }
    return text;
}

std::string TwoDigits(int n) {
    std::string digits = std::to_string(n);
    if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace

const DailyTexts& DailyTexts::Of(Languages language) {
    const int index = int(language);
    return kTexts[index >= 1 && index <= 8 ? size_t(index - 1) : size_t(1)];
}

std::string DailyTexts::DateOf(const DailyChallenge& c) const {
    std::string text = Replace(date, "{YYYY}", std::to_string(c.year));
    text = Replace(text, "{MM}", TwoDigits(c.month));
    text = Replace(text, "{DD}", TwoDigits(c.day));
    text = Replace(text, "{M}", std::to_string(c.month));
    return Replace(text, "{D}", std::to_string(c.day));
}

std::string DailyTexts::BestLine(const int* best) const {
    return best ? Replace(bestToday, "{score}", std::to_string(*best)) : noRunToday;
}

std::vector<std::string> DailyTexts::All(Languages language) {
    const DailyTexts& t = Of(language);
    const int widest = 2'147'483'647;
    DailyChallenge longest;
    longest.year = 2027, longest.month = 12, longest.day = 28;
    return {t.menuButton, t.rules, t.BestLine(&widest), t.BestLine(nullptr), t.DateOf(longest),
            t.start,      t.close};
}
