#include "ui/ForgetMeTexts.h"

#include <array>

using Languages = SettingsManager::Languages;

namespace {

// By language value 1..8.
const std::array<ForgetMeTexts, 8> kTexts = {{
    {
        // Russian
        .button = "Забыть меня",
        .question = "Удалить полёты и имя этой установки из таблиц?",
        .yes = "Удалить",
        .no = "Оставить",
        .working = "Обращаемся к серверу…",
        .done = "Готово: полёты этой установки удалены",
        .unreachable = "Сервер недоступен; ничего не удалено",
        .refused = "Сервер отказал; ничего не удалено",
    },
    {
        // English
        .button = "Forget me",
        .question = "Remove this install's runs and name from the boards?",
        .yes = "Remove",
        .no = "Keep",
        .working = "Asking the service…",
        .done = "Done: this install's runs are removed",
        .unreachable = "The service cannot be reached; nothing was removed",
        .refused = "The service refused; nothing was removed",
    },
    {
        // Chinese
        .button = "忘记我",
        .question = "要从排行榜删除本次安装的成绩和名字吗？",
        .yes = "删除",
        .no = "保留",
        .working = "正在联系服务器…",
        .done = "完成：本次安装的成绩已删除",
        .unreachable = "无法连接服务器，未删除任何内容",
        .refused = "服务器拒绝了请求，未删除任何内容",
    },
    {
        // Korean
        .button = "나를 잊기",
        .question = "이 설치의 기록과 이름을 순위표에서 지울까요?",
        .yes = "지우기",
        .no = "그대로 두기",
        .working = "서버에 요청하는 중…",
        .done = "완료: 이 설치의 기록을 지웠습니다",
        .unreachable = "서버에 연결할 수 없어 아무것도 지우지 않았습니다",
        .refused = "서버가 거부해 아무것도 지우지 않았습니다",
    },
    {
        // Spanish
        .button = "Olvidarme",
        .question = "¿Borrar de las tablas las partidas y el nombre de esta instalación?",
        .yes = "Borrar",
        .no = "Conservar",
        .working = "Consultando al servidor…",
        .done = "Hecho: se borraron las partidas de esta instalación",
        .unreachable = "No se puede contactar con el servidor; no se borró nada",
        .refused = "El servidor lo rechazó; no se borró nada",
    },
    {
        // German
        .button = "Vergiss mich",
        .question = "Runden und Namen dieser Installation aus der Bestenliste löschen?",
        .yes = "Löschen",
        .no = "Behalten",
        .working = "Frage beim Server an …",
        .done = "Erledigt: Die Runden dieser Installation sind gelöscht",
        .unreachable = "Server nicht erreichbar; nichts wurde gelöscht",
        .refused = "Der Server hat abgelehnt; nichts wurde gelöscht",
    },
    {
        // Hindi
        .button = "मुझे भूल जाएँ",
        .question = "इस इंस्टॉल के खेल और नाम लीडरबोर्ड से हटाएँ?",
        .yes = "हटाएँ",
        .no = "रहने दें",
        .working = "सर्वर से पूछा जा रहा है…",
        .done = "हो गया: इस इंस्टॉल के खेल हटा दिए गए",
        .unreachable = "सर्वर तक पहुँच नहीं हुई; कुछ नहीं हटाया गया",
        .refused = "सर्वर ने मना कर दिया; कुछ नहीं हटाया गया",
    },
    {
        // Portuguese
        .button = "Esquecer-me",
        .question = "Apagar dos placares as partidas e o nome desta instalação?",
        .yes = "Apagar",
        .no = "Manter",
        .working = "Consultando o servidor…",
        .done = "Pronto: as partidas desta instalação foram apagadas",
        .unreachable = "Não foi possível contatar o servidor; nada foi apagado",
        .refused = "O servidor recusou; nada foi apagado",
    },
}};

}  // namespace

const ForgetMeTexts& ForgetMeTexts::Of(Languages language) {
    const int index = int(language);
    return kTexts[index >= 1 && index <= 8 ? size_t(index - 1) : size_t(1)];
}

std::vector<std::string> ForgetMeTexts::All(Languages language) {
    const ForgetMeTexts& t = Of(language);
    return {t.button, t.question, t.yes, t.no, t.working, t.done, t.unreachable, t.refused};
}
