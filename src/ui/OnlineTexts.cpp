#include "ui/OnlineTexts.h"

#include <array>

#include "game/OnlineSettings.h"

using Languages = SettingsManager::Languages;

namespace {

// By language value 1..8.
const std::array<OnlineTexts, 8> kTexts = {{
    {
        // Russian
        .title = "Онлайн-рекорды",
        .toggle = "Отправлять мои полёты в таблицы",
        .name = "Ваше имя в таблицах: {name}",
        .server = "Сервер: {server}",
        .privacy = "Если включено: после каждого полёта в режимах «Хардкор» и «Испытание дня» "
                   "игра отправляет на этот сервер запись полёта, ваше имя и случайный ключ "
                   "этой установки, чтобы проверить результат и внести его в таблицу. Больше "
                   "ничего не отправляется, а если выключено, не отправляется ничего. Чтобы "
                   "удалить свои полёты с сервера, нажмите «Забыть меня».",
        .close = "Закрыть",
    },
    {
        // English
        .title = "Online scores",
        .toggle = "Send my runs to the boards",
        .name = "Your name on the boards: {name}",
        .server = "Service: {server}",
        .privacy = "When on: after each Hardcore and daily run the game sends the run's replay, "
                   "your name and a random key of this install to this service, to check the "
                   "run and rank it. Nothing else is sent; when off, nothing at all. To have "
                   "your runs deleted, press “Forget me”.",
        .close = "Close",
    },
    {
        // Chinese
        .title = "在线排行",
        .toggle = "将我的成绩上传到排行榜",
        .name = "排行榜上的名字：{name}",
        .server = "服务器：{server}",
        .privacy = "开启后：每局困难模式和每日挑战结束时，游戏会把这局的录像、你的名字和本次安装"
                   "的随机密钥发送到这个服务器，用于核验成绩并排名。不会发送其他任何内容；关闭时"
                   "什么都不发送。如需删除你的记录，请点击“忘记我”。",
        .close = "关闭",
    },
    {
        // Korean
        .title = "온라인 점수",
        .toggle = "내 기록을 순위표에 보내기",
        .name = "순위표에 표시될 이름: {name}",
        .server = "서버: {server}",
        .privacy =
            "켜면: 하드 코어와 오늘의 도전 판이 끝날 때마다 게임이 그 판의 리플레이와 "
            "이름, 그리고 이 설치의 무작위 키를 이 서버로 보내 기록을 검증하고 순위를 매깁니다. "
            "그 밖에는 아무것도 보내지 않으며, 끄면 아무것도 보내지 않습니다. 기록을 지우려면 "
            "‘나를 잊기’를 누르세요.",
        .close = "닫기",
    },
    {
        // Spanish
        .title = "Puntuaciones en línea",
        .toggle = "Enviar mis partidas a las tablas",
        .name = "Tu nombre en las tablas: {name}",
        .server = "Servidor: {server}",
        .privacy = "Activado: al terminar cada partida Duro o Desafío del día, el juego envía a "
                   "este servidor la repetición, tu nombre y una clave aleatoria de esta "
                   "instalación, para comprobarla y clasificarla. No se envía nada más; "
                   "desactivado, nada en absoluto. Para borrar tus partidas, pulsa "
                   "«Olvidarme».",
        .close = "Cerrar",
    },
    {
        // German
        .title = "Online-Bestenliste",
        .toggle = "Meine Runden an die Bestenliste senden",
        .name = "Dein Name in der Bestenliste: {name}",
        .server = "Server: {server}",
        .privacy = "Eingeschaltet: Nach jeder Hardcore- und Tagesrunde sendet das Spiel die "
                   "Aufzeichnung, deinen Namen und einen zufälligen Schlüssel dieser "
                   "Installation an diesen Server, um die Runde zu prüfen und einzuordnen. Sonst "
                   "wird nichts gesendet, ausgeschaltet gar nichts. Zum Löschen deiner Runden "
                   "tippe auf „Vergiss mich“.",
        .close = "Schließen",
    },
    {
        // Hindi
        .title = "ऑनलाइन स्कोर",
        .toggle = "मेरे खेल लीडरबोर्ड पर भेजें",
        .name = "लीडरबोर्ड पर आपका नाम: {name}",
        .server = "सर्वर: {server}",
        .privacy = "चालू होने पर: हर कट्टर और आज की चुनौती वाले खेल के बाद गेम उसका रीप्ले, आपका "
                   "नाम और इस इंस्टॉल की एक रैंडम कुंजी इस सर्वर पर भेजता है, ताकि स्कोर जाँचा और "
                   "रैंक किया जा सके। इसके अलावा कुछ नहीं भेजा जाता; बंद होने पर कुछ भी नहीं। अपने "
                   "खेल हटाने के लिए “मुझे भूल जाएँ” दबाएँ।",
        .close = "बंद करें",
    },
    {
        // Portuguese
        .title = "Pontuações online",
        .toggle = "Enviar minhas partidas aos placares",
        .name = "Seu nome nos placares: {name}",
        .server = "Servidor: {server}",
        .privacy = "Ligado: ao fim de cada partida Hardcore ou Desafio do dia, o jogo envia a "
                   "este servidor o replay, seu nome e uma chave aleatória desta instalação, "
                   "para verificar e classificar a partida. Nada mais é enviado; desligado, "
                   "nada. Para apagar suas partidas, toque em “Esquecer-me”.",
        .close = "Fechar",
    },
}};

}  // namespace

const OnlineTexts& OnlineTexts::Of(Languages language) {
    const int index = int(language);
    return kTexts[index >= 1 && index <= 8 ? size_t(index - 1) : size_t(1)];
}

std::string OnlineTexts::Fill(const char* text, const std::string& value) {
    std::string out = text;
    for (const char* field : {"{name}", "{server}"}) {
        const size_t at = out.find(field);
        if (at != std::string::npos) out.replace(at, std::string(field).size(), value);
    }
    return out;
}

std::vector<std::string> OnlineTexts::All(Languages language) {
    const OnlineTexts& t = Of(language);
    // The name's caption (the name itself is in its field), and the default address.
    return {t.title,   t.toggle, Fill(t.name, ""), Fill(t.server, OnlineSettings::DefaultServer),
            t.privacy, t.close};
}
