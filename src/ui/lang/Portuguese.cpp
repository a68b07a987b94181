// Every text the game shows in Portuguese, one struct per part of the interface.

#include "ui/LanguagePack.h"

// Defines the Portuguese wording as one constant LanguagePack, selected by its Portuguese language
// value. The groups contain text and nothing that runs: fixed captions, full sentences, and
// templates that need a score, rank, key, name or reason put in place of a marker in braces. The
// vocabulary is shared across groups, with mode names and the button for deleting data repeated
// inside explanations. A change of term therefore means searching the pack, not editing one entry.
const LanguagePack PortuguesePack = {
    .language = SettingsManager::Languages::Portuguese,
    .nativeName = "Português",
    .toggleName = "ChkPortuguese",
    .labels =
        {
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
            .challenge =
                {"Desafio",
                 "O número de oponentes e obstáculos não vai deixar você ficar entediado."},
            .hardcore = {"Hardcore", "Apenas uma tentativa. Se você morrer, o jogo recomeça."},
            .inGame = {"Ponto", "VOCÊ MORREU (F)", "Nível", "Aviso: PATRÃO!"},
            .authorLine = "VELKARO é um jogo da VELKARO Studio.",
            .soundLibrary = "O jogo usa sons da biblioteca VELKARO Studio Synth FX.",
            .linkWord = "Link:",
            .licenceWord = "License:",
        },
    .desktop =
        {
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
    .phone =
        {
            .vibration = "Vibração",
            .turnTitle = "Gire o celular",
            .turnBody = "Segure-o na vertical para jogar. O jogo está pausado.",
        },
    .daily =
        {
            .menuButton = "Desafio do dia",
            .date = "{DD}/{MM}/{YYYY}",
            .rules = "Uma vida só, no ritmo do Desafio, sem continuar. Hoje todos jogam a mesma "
                     "partida.",
            .bestToday = "Seu melhor de hoje: {score}",
            .noRunToday = "Você ainda não jogou hoje",
            .start = "Começar",
            .close = "Fechar",
        },
    .online =
        {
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
    .boards =
        {
            .title = "Classificação",
            .hardcore = "Hardcore",
            .daily = "Hoje",
            .loading = "Carregando a classificação…",
            .off =
                "As pontuações online estão desligadas. Ligue-as para enviar suas partidas e ver "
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
    .runResult =
        {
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
    .forgetMe =
        {
            .button = "Esquecer-me",
            .question = "Apagar dos placares as partidas e o nome desta instalação?",
            .yes = "Apagar",
            .no = "Manter",
            .working = "Consultando o servidor…",
            .done = "Pronto: as partidas desta instalação foram apagadas",
            .unreachable = "Não foi possível contatar o servidor; nada foi apagado",
            .refused = "O servidor recusou; nada foi apagado",
        },
    .name =
        {
            .saved = "Nome salvo",
            .empty = "Digite um nome",
            .tooLong = "No máximo 16 caracteres",
            .notText = "Esse caractere não pode ser usado",
            .invisible = "Não é possível usar caracteres invisíveis nem espaços especiais",
            .edgeSpace = "O nome não pode começar nem terminar com espaço",
        },
    .controlsHint =
        {
            .title = "Controles",
            .keyboard = "Setas ou WASD: voar, P ou Espaço: pausa",
            .mouse = "Segure o botão do mouse: a nave o segue",
            .touch = "Toque e arraste: a nave segue seu dedo",
            .gamepad = "Controle: analógico ou direcional, Start: pausa",
        },
    .adStandIn =
        {"Hardcore: uma nave, uma vida. Até onde você consegue voar?", "Vídeo com recompensa",
         "Uma breve pausa no lugar de um anúncio", "Assista até o fim para receber a recompensa",
         "Mais jogos da VELKARO Studio estão a caminho.\n\nAté lá, experimente os três modos: "
         "Relaxar, Desafio e Hardcore."},
};
