#include "ui/BoardsTexts.h"

#include <array>

#include "ui/OnlineTexts.h"

using Languages = SettingsManager::Languages;

namespace {

// By language value 1..8.
const std::array<BoardsTexts, 8> kTexts = {{
    {
        // Russian
        .title = "Рекорды",
        .hardcore = "Хардкор",
        .daily = "Сегодня",
        .loading = "Загружаем таблицу…",
        .off = "Онлайн-рекорды выключены. Включите их, чтобы отправлять свои полёты и видеть "
               "таблицы.",
        .unreachable = "Сервер рекордов недоступен. Проверьте подключение и попробуйте ещё раз.",
        .refused = "Сервер рекордов сейчас не может показать эту таблицу. Попробуйте позже.",
        .empty = "В этой таблице пока нет ни одного полёта. Станьте первым!",
        .you = "Ваше место: {rank} · {score}",
        .youUnranked = "Вашего полёта в этой таблице пока нет",
        .retry = "Повторить",
        .close = "Закрыть",
        .rankToday = "Ваше место сегодня: {rank}",
        .rankTodayLoading = "Ваше место сегодня: …",
        .rankTodayNone = "Сегодня вы ещё не в таблице",
        .rankTodayOffline = "Место сегодня: нет связи с сервером",
        .watchLoading = "Загружаем запись полёта…",
        .watchRefused = "Эту запись нельзя воспроизвести: она повреждена или сделана другой "
                        "версией игры.",
        .watchGone = "Этого полёта больше нет на сервере рекордов.",
        .watchHint = "Назад — вернуться к рекордам",
    },
    {
        // English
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
    {
        // Chinese
        .title = "排行榜",
        .hardcore = "困难模式",
        .daily = "今日",
        .loading = "正在加载排行榜…",
        .off = "在线排行已关闭。开启后即可上传你的成绩并查看排行榜。",
        .unreachable = "无法连接排行服务器。请检查网络连接后重试。",
        .refused = "排行服务器暂时无法显示这个排行榜，请稍后再试。",
        .empty = "这个排行榜还没有成绩，快来争当第一！",
        .you = "你的排名：{rank} · {score}",
        .youUnranked = "你在这个排行榜上还没有成绩",
        .retry = "重试",
        .close = "关闭",
        .rankToday = "今日排名：{rank}",
        .rankTodayLoading = "今日排名：…",
        .rankTodayNone = "今天还没有上榜",
        .rankTodayOffline = "今日排名：无法连接服务器",
        .watchLoading = "正在加载这局的录像…",
        .watchRefused = "无法播放这段录像：它已损坏，或来自其他版本的游戏。",
        .watchGone = "这局的记录已不在排行服务器上。",
        .watchHint = "按返回键回到排行榜",
    },
    {
        // Korean
        .title = "순위표",
        .hardcore = "하드 코어",
        .daily = "오늘",
        .loading = "순위표를 불러오는 중…",
        .off = "온라인 점수가 꺼져 있습니다. 켜면 기록을 보내고 순위표를 볼 수 있습니다.",
        .unreachable = "점수 서버에 연결할 수 없습니다. 연결을 확인하고 다시 시도하세요.",
        .refused = "점수 서버가 지금은 이 순위표를 보여 줄 수 없습니다. 나중에 다시 시도하세요.",
        .empty = "이 순위표에는 아직 기록이 없습니다. 첫 번째 주인공이 되어 보세요!",
        .you = "내 순위: {rank} · {score}",
        .youUnranked = "이 순위표에 아직 내 기록이 없습니다",
        .retry = "다시 시도",
        .close = "닫기",
        .rankToday = "오늘의 내 순위: {rank}",
        .rankTodayLoading = "오늘의 내 순위: …",
        .rankTodayNone = "아직 오늘의 순위표에 없습니다",
        .rankTodayOffline = "오늘의 순위: 서버 연결 불가",
        .watchLoading = "이 판의 리플레이를 불러오는 중…",
        .watchRefused = "이 리플레이는 재생할 수 없습니다. 손상되었거나 다른 버전의 게임에서 "
                        "만들어졌습니다.",
        .watchGone = "이 판의 기록은 더 이상 점수 서버에 없습니다.",
        .watchHint = "뒤로 가기를 누르면 순위표로 돌아갑니다",
    },
    {
        // Spanish
        .title = "Clasificación",
        .hardcore = "Duro",
        .daily = "Hoy",
        .loading = "Cargando la clasificación…",
        .off = "Las puntuaciones en línea están desactivadas. Actívalas para enviar tus "
               "partidas y ver la clasificación.",
        .unreachable = "No se puede conectar con el servicio de puntuaciones. Revisa tu conexión "
                       "e inténtalo de nuevo.",
        .refused = "El servicio de puntuaciones no puede mostrar esta clasificación ahora. "
                   "Inténtalo más tarde.",
        .empty = "Aún no hay partidas en esta clasificación. ¡Sé el primero!",
        .you = "Tu puesto: {rank} · {score}",
        .youUnranked = "Aún no tienes partidas en esta clasificación",
        .retry = "Reintentar",
        .close = "Cerrar",
        .rankToday = "Tu puesto de hoy: {rank}",
        .rankTodayLoading = "Tu puesto de hoy: …",
        .rankTodayNone = "Aún no estás en la clasificación de hoy",
        .rankTodayOffline = "Puesto de hoy: sin conexión",
        .watchLoading = "Cargando la repetición…",
        .watchRefused = "No se puede reproducir esta repetición: está dañada o es de otra "
                        "versión del juego.",
        .watchGone = "Esta partida ya no está en el servicio de puntuaciones.",
        .watchHint = "Atrás vuelve a la clasificación",
    },
    {
        // German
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
        .watchRefused = "Diese Aufzeichnung lässt sich nicht abspielen: Sie ist beschädigt oder "
                        "stammt aus einer anderen Version des Spiels.",
        .watchGone = "Diese Runde ist nicht mehr beim Punktedienst.",
        .watchHint = "Zurück führt zu den Bestenlisten",
    },
    {
        // Hindi
        .title = "लीडरबोर्ड",
        .hardcore = "कट्टर",
        .daily = "आज",
        .loading = "लीडरबोर्ड लोड हो रहा है…",
        .off = "ऑनलाइन स्कोर बंद हैं। अपनी उड़ानें भेजने और लीडरबोर्ड देखने के लिए इन्हें चालू करें।",
        .unreachable = "स्कोर सेवा से जुड़ नहीं पा रहे। अपना कनेक्शन जाँचें और फिर से कोशिश करें।",
        .refused = "स्कोर सेवा अभी यह लीडरबोर्ड नहीं दिखा पा रही। थोड़ी देर बाद कोशिश करें।",
        .empty = "इस लीडरबोर्ड पर अभी कोई उड़ान नहीं है। पहले आप बनिए!",
        .you = "आपका स्थान: {rank} · {score}",
        .youUnranked = "इस लीडरबोर्ड पर अभी आपकी कोई उड़ान नहीं है",
        .retry = "फिर कोशिश करें",
        .close = "बंद करें",
        .rankToday = "आज आपका स्थान: {rank}",
        .rankTodayLoading = "आज आपका स्थान: …",
        .rankTodayNone = "आज के लीडरबोर्ड पर अभी नहीं",
        .rankTodayOffline = "आज का स्थान: सेवा से संपर्क नहीं",
        .watchLoading = "उड़ान की रिकॉर्डिंग लोड हो रही है…",
        .watchRefused = "यह रिकॉर्डिंग नहीं चल सकती: यह खराब है या खेल के किसी दूसरे संस्करण की है।",
        .watchGone = "यह उड़ान अब स्कोर सेवा पर नहीं है।",
        .watchHint = "वापस जाने पर लीडरबोर्ड खुलेगा",
    },
    {
        // Portuguese
        .title = "Classificação",
        .hardcore = "Hardcore",
        .daily = "Hoje",
        .loading = "Carregando a classificação…",
        .off = "As pontuações online estão desligadas. Ligue-as para enviar suas partidas e ver "
               "a classificação.",
        .unreachable = "Não foi possível falar com o serviço de pontuações. Verifique sua "
                       "conexão e tente de novo.",
        .refused = "O serviço de pontuações não pode mostrar esta classificação agora. Tente "
                   "mais tarde.",
        .empty = "Ainda não há partidas nesta classificação. Seja o primeiro!",
        .you = "Sua posição: {rank} · {score}",
        .youUnranked = "Você ainda não tem partidas nesta classificação",
        .retry = "Tentar de novo",
        .close = "Fechar",
        .rankToday = "Sua posição hoje: {rank}",
        .rankTodayLoading = "Sua posição hoje: …",
        .rankTodayNone = "Ainda fora da classificação de hoje",
        .rankTodayOffline = "Posição hoje: serviço indisponível",
        .watchLoading = "Carregando a gravação da partida…",
        .watchRefused = "Esta gravação não pode ser reproduzida: está danificada ou é de outra "
                        "versão do jogo.",
        .watchGone = "Esta partida não está mais no serviço de pontuações.",
        .watchHint = "Voltar retorna à classificação",
    },
}};

std::string Replace(std::string text, const std::string& name, const std::string& value) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, name.size(), value), at += value.size();
    return text;
}

}  // namespace

const BoardsTexts& BoardsTexts::Of(Languages language) {
    const int index = int(language);
    return kTexts[index >= 1 && index <= 8 ? size_t(index - 1) : size_t(1)];
}

std::string BoardsTexts::Fill(const char* text, int64_t rank, int64_t score) {
    return Replace(Replace(text, "{rank}", std::to_string(rank)), "{score}", std::to_string(score));
}

std::vector<std::string> BoardsTexts::All(Languages language) {
    const BoardsTexts& t = Of(language);
    const int64_t widest = 2'147'483'647;
    return {t.title,
            t.hardcore,
            t.daily,
            t.loading,
            t.off,
            t.unreachable,
            t.refused,
            t.empty,
            Fill(t.you, 10'000'000, widest),
            t.youUnranked,
            t.retry,
            t.close,
            Fill(t.rankToday, 10'000'000, 0),
            t.rankTodayLoading,
            t.rankTodayNone,
            t.rankTodayOffline,
            t.watchLoading,
            t.watchRefused,
            t.watchGone,
            t.watchHint,
            OnlineTexts::Of(language).title};
}
