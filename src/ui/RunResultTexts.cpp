#include "ui/RunResultTexts.h"

#include <array>

using Languages = SettingsManager::Languages;

namespace {

// By language value 1..8.
const std::array<RunResultTexts, 8> kTexts = {{
    {
        // Russian
        .sending = "Отправляем полёт в таблицы…",
        .verified = "Полёт подтверждён: место {rank}",
        .rejected = "Полёт не принят: {reason}",
        .unranked = "Без места в таблице: полёт начат без сети",
        .unrankedLate = "Без места в таблице: в конце полёта не было связи",
        .later = "Нет связи: полёт отправим позже",
        .changed = "запись не воспроизвелась так же",
        .aids = "в нём была помощь, которой у игрока нет",
        .clock = "не сходится время",
        .other = "это не одна новая игра этой таблицы",
    },
    {
        // English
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
    {
        // Chinese
        .sending = "正在上传本局成绩…",
        .verified = "成绩已核验：第 {rank} 名",
        .rejected = "成绩未被接受：{reason}",
        .unranked = "不计排名：这局开始时处于离线状态",
        .unrankedLate = "不计排名：这局结束时没有网络连接",
        .later = "无法连接：稍后会自动上传",
        .changed = "录像回放的结果不一致",
        .aids = "使用了正常游戏中没有的辅助",
        .clock = "用时对不上",
        .other = "这不是该榜单的一局新游戏",
    },
    {
        // Korean
        .sending = "기록을 순위표로 보내는 중…",
        .verified = "기록 확인됨: {rank}위",
        .rejected = "기록이 인정되지 않음: {reason}",
        .unranked = "순위 없음: 오프라인에서 시작한 판",
        .unrankedLate = "순위 없음: 판이 끝날 때 연결이 없었습니다",
        .later = "연결 없음: 나중에 보냅니다",
        .changed = "리플레이 결과가 다릅니다",
        .aids = "일반 게임에 없는 도움을 썼습니다",
        .clock = "시간이 맞지 않습니다",
        .other = "이 순위표의 새 게임 한 판이 아닙니다",
    },
    {
        // Spanish
        .sending = "Enviando la partida a las tablas…",
        .verified = "Partida verificada: puesto {rank}",
        .rejected = "Partida no aceptada: {reason}",
        .unranked = "Sin clasificar: empezó sin conexión",
        .unrankedLate = "Sin clasificar: terminó sin conexión",
        .later = "Sin conexión: se enviará más tarde",
        .changed = "no se reprodujo igual",
        .aids = "usó ayudas que el juego no tiene",
        .clock = "los tiempos no cuadran",
        .other = "no es una partida nueva de esta tabla",
    },
    {
        // German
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
    {
        // Hindi
        .sending = "खेल लीडरबोर्ड पर भेजा जा रहा है…",
        .verified = "खेल की पुष्टि हुई: रैंक {rank}",
        .rejected = "खेल स्वीकार नहीं हुआ: {reason}",
        .unranked = "बिना रैंक: खेल ऑफ़लाइन शुरू हुआ था",
        .unrankedLate = "बिना रैंक: खेल खत्म होते समय कनेक्शन नहीं था",
        .later = "कनेक्शन नहीं: खेल बाद में भेजा जाएगा",
        .changed = "रीप्ले वैसा नहीं चला",
        .aids = "इसमें ऐसी मदद थी जो आम गेम में नहीं होती",
        .clock = "समय मेल नहीं खाता",
        .other = "यह इस बोर्ड का एक नया खेल नहीं है",
    },
    {
        // Portuguese
        .sending = "Enviando a partida aos placares…",
        .verified = "Partida verificada: posição {rank}",
        .rejected = "Partida não aceita: {reason}",
        .unranked = "Sem classificação: começou sem conexão",
        .unrankedLate = "Sem classificação: terminou sem conexão",
        .later = "Sem conexão: será enviada depois",
        .changed = "o replay não se repetiu igual",
        .aids = "usou ajudas que o jogo não tem",
        .clock = "os tempos não batem",
        .other = "não é uma partida nova deste placar",
    },
}};

std::string Filled(const char* text, const char* field, const std::string& value) {
    std::string out = text;
    const size_t at = out.find(field);
    if (at != std::string::npos) out.replace(at, std::string(field).size(), value);
    return out;
}

}  // namespace

const RunResultTexts& RunResultTexts::Of(Languages language) {
    const int index = int(language);
    return kTexts[index >= 1 && index <= 8 ? size_t(index - 1) : size_t(1)];
}

const char* RunResultTexts::Reason(const RunResultTexts& t, const std::string& reason) {
    for (const char* changed :
         {"diverged", "content", "version", "cut-short", "damaged", "too-large", "crashed"})
        if (reason == changed) return t.changed;
    if (reason == "verb" || reason == "option") return t.aids;
    if (reason == "clock" || reason == "frame-time" || reason == "too-long") return t.clock;
    return t.other;
}

std::string RunResultTexts::Line(Languages language, const RunResult& result) {
    const RunResultTexts& t = Of(language);
    switch (result.state) {
        case RunResult::State::Sending:
            return t.sending;
        case RunResult::State::Verified:
            return Filled(t.verified, "{rank}", std::to_string(result.rank));
        case RunResult::State::Rejected:
            return Filled(t.rejected, "{reason}", Reason(t, result.reason));
        case RunResult::State::Unranked:
            return result.reason == "late" ? t.unrankedLate : t.unranked;
        case RunResult::State::Later:
            return t.later;
        case RunResult::State::None:
            break;
    }
    return "";
}

std::vector<std::string> RunResultTexts::All(Languages language) {
    const RunResultTexts& t = Of(language);
    std::vector<std::string> all = {t.sending, t.unranked, t.unrankedLate, t.later,
                                    Filled(t.verified, "{rank}", "1000000")};
    for (const char* reason : {t.changed, t.aids, t.clock, t.other})
        all.push_back(Filled(t.rejected, "{reason}", reason));
    return all;
}
