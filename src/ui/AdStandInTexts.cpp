#include "ui/AdStandInTexts.h"

namespace {

struct StandInText {
    SettingsManager::Languages language;
    const char* bannerLine;
    const char* videoTitle;
    const char* videoSubtitle;
    const char* videoHint;
    const char* moreGamesBody;
};

using L = SettingsManager::Languages;

// The mode names are the interface's own in each language.
constexpr StandInText kTexts[] = {
    {L::Russian, "Хардкор: один корабль, одна жизнь. Как далеко вы долетите?", "Видео с наградой",
     "Короткая пауза вместо рекламы", "Досмотрите до конца, чтобы получить награду",
     "Новые игры от VELKARO Studio уже в пути.\n\nА пока попробуйте все три режима: Отдых, "
     "Вызов и Хардкор."},
    {L::English, "Hardcore: one ship, one life. How far can you fly?", "Rewarded video",
     "A short pause in place of an advertisement", "Watch to the end to get the reward",
     "More games from VELKARO Studio are on their way.\n\nUntil then, try all three modes: "
     "Relax, Challenge and Hardcore."},
    {L::Chinese, "困难模式：一艘飞船，一条命。你能飞多远？", "奖励视频", "以短暂的休息代替广告",
     "看完即可获得奖励",
     "VELKARO Studio 的更多游戏即将推出。\n\n在此之前，试试全部三种模式：简单模式、挑战模式和困难模"
     "式。"},
    {L::Korean, "하드 코어: 우주선 한 대, 목숨 하나. 얼마나 멀리 날 수 있을까요?", "보상형 동영상",
     "광고 대신 잠깐의 휴식", "끝까지 시청하면 보상을 받습니다",
     "VELKARO Studio의 새로운 게임이 곧 나옵니다.\n\n그때까지 세 가지 모드를 모두 즐겨 보세요: "
     "편하게 하다, 도전, 하드 코어."},
    {L::Spanish, "Duro: una nave, una vida. ¿Hasta dónde llegarás?", "Vídeo con recompensa",
     "Una breve pausa en lugar de un anuncio", "Míralo hasta el final para obtener la recompensa",
     "Pronto llegarán más juegos de VELKARO Studio.\n\nMientras tanto, prueba los tres modos: "
     "Relajarse, Desafío y Duro."},
    {L::German, "Hardcore: ein Schiff, ein Leben. Wie weit kommen Sie?", "Video mit Belohnung",
     "Eine kurze Pause statt einer Werbung",
     "Sehen Sie es bis zum Ende, um die Belohnung zu erhalten",
     "Weitere Spiele von VELKARO Studio sind unterwegs.\n\nBis dahin: Probieren Sie alle drei "
     "Modi aus – Entspannen, Herausforderung und Hardcore."},
    {L::Hindi, "कट्टर: एक जहाज़, एक जीवन। आप कितनी दूर तक उड़ सकते हैं?", "इनाम वाला वीडियो",
     "विज्ञापन की जगह एक छोटा विराम", "इनाम पाने के लिए अंत तक देखें",
     "VELKARO Studio के और खेल जल्द आ रहे हैं।\n\nतब तक तीनों मोड आज़माएँ: आराम, चुनौती और "
     "कट्टर।"},
    {L::Portuguese, "Hardcore: uma nave, uma vida. Até onde você consegue voar?",
     "Vídeo com recompensa", "Uma breve pausa no lugar de um anúncio",
     "Assista até o fim para receber a recompensa",
     "Mais jogos da VELKARO Studio estão a caminho.\n\nAté lá, experimente os três modos: "
     "Relaxar, Desafio e Hardcore."},
};

}  // namespace

eng::AdServiceTexts AdStandInTexts(SettingsManager::Languages language, const char* close,
                                   const char* moreGames) {
    // The language's row, else English's.
    const StandInText* row = nullptr;
    for (const StandInText& t : kTexts)
        if (t.language == language || (!row && t.language == L::English)) row = &t;
    eng::AdServiceTexts texts;
    texts.bannerTitle = "VELKARO";  // the house banner is the game's own
    if (const StandInText* t = row) {
        texts.bannerLine = t->bannerLine;
        texts.videoTitle = t->videoTitle;
        texts.videoSubtitle = t->videoSubtitle;
        texts.videoHint = t->videoHint;
        texts.moreGamesBody = t->moreGamesBody;
    }
    if (close) texts.close = close;
    if (moreGames) texts.moreGamesTitle = moreGames;
    return texts;
}
