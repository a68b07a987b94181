// Every text the game shows in Spanish, one struct per part of the interface.

#include "ui/LanguagePack.h"

// Holds the Spanish wording in one constant LanguagePack, marked with the Spanish language value.
// Its groups are read as data: some entries can be shown as they stand, others carry markers in
// braces that must first be replaced. Explanations repeat captions and mode titles from other
// groups, so consistency within the pack rests on these literals agreeing. The order of the
// designators is fixed by the struct declarations and cannot be rearranged to suit the text.
const LanguagePack SpanishPack = {
    .language = SettingsManager::Languages::Spanish,
    .nativeName = "Español",
    .toggleName = "ChkSpanish",
    .labels =
        {
            .closeAuthors = "Cerrar",
            .music = "Música:",
            .sound = "Sonido:",
            .lang = "Idioma:",
            .closeSettings = "Cerrar",
            .gameContinue = "Seguir",
            .newGame = "Nuevo juego",
            .settings = "Configuraciones",
            .authors = "Autores",
            .levelContinue = "Seguir ",
            .levelRestart = "Reiniciar ",
            .selectGameMode = "Elige un modo de juego:",
            .cancelNewGame = "Cancelar",
            .feedback = "Retroalimentación",
            .closeLanguage = "Cerrar",
            .moreGames = "Más juegos",
            .settingsButtonLang = "Espanol",
            .pnlContinue =
                "¿Mira el video publicitario (en su totalidad) y continúa el nivel desde "
                "el mismo lugar?",
            .pnlNewGame = "Comience el nivel nuevamente?",
            .highscore = "Puntuación más alta: ",
            .relax = {"Relajarse", "Relajante y relajante. Es muy difícil morir, pero es posible."},
            .challenge = {"Desafío",
                          "La cantidad de oponentes y obstáculos no te dejarán aburrir."},
            .hardcore = {"Duro", "Solo un intento. Si mueres, el juego comienza de nuevo."},
            .inGame = {"Puntuación", "Moriste (F)", "Nivel", "Advertencia: JEFE!"},
            .authorLine = "VELKARO es un juego de VELKARO Studio.",
            .soundLibrary = "El juego usa sonidos de la biblioteca VELKARO Studio Synth FX.",
            .linkWord = "Link:",
            .licenceWord = "License:",
        },
    .desktop =
        {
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
    .phone =
        {
            .vibration = "Vibración",
            .turnTitle = "Gira el teléfono",
            .turnBody = "Ponlo en vertical para jugar. El juego está en pausa.",
        },
    .daily =
        {
            .menuButton = "Desafío del día",
            .date = "{DD}/{MM}/{YYYY}",
            .rules = "Una sola vida al ritmo de Desafío, sin continuar. Hoy todos juegan la misma "
                     "partida.",
            .bestToday = "Tu mejor de hoy: {score}",
            .noRunToday = "Aún no has jugado hoy",
            .start = "Empezar",
            .close = "Cerrar",
        },
    .online =
        {
            .title = "Puntuaciones en línea",
            .toggle = "Enviar mis partidas a las tablas",
            .name = "Tu nombre en las tablas: {name}",
            .server = "Servidor: {server}",
            .privacy =
                "Activado: al terminar cada partida Duro o Desafío del día, el juego envía a "
                "este servidor la repetición, tu nombre y una clave aleatoria de esta "
                "instalación, para comprobarla y clasificarla. No se envía nada más; "
                "desactivado, nada en absoluto. Para borrar tus partidas, pulsa "
                "«Olvidarme».",
            .close = "Cerrar",
        },
    .boards =
        {
            .title = "Clasificación",
            .hardcore = "Duro",
            .daily = "Hoy",
            .loading = "Cargando la clasificación…",
            .off = "Las puntuaciones en línea están desactivadas. Actívalas para enviar tus "
                   "partidas y ver la clasificación.",
            .unreachable =
                "No se puede conectar con el servicio de puntuaciones. Revisa tu conexión "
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
    .runResult =
        {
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
    .forgetMe =
        {
            .button = "Olvidarme",
            .question = "¿Borrar de las tablas las partidas y el nombre de esta instalación?",
            .yes = "Borrar",
            .no = "Conservar",
            .working = "Consultando al servidor…",
            .done = "Hecho: se borraron las partidas de esta instalación",
            .unreachable = "No se puede contactar con el servidor; no se borró nada",
            .refused = "El servidor lo rechazó; no se borró nada",
        },
    .name =
        {
            .saved = "Nombre guardado",
            .empty = "Escribe un nombre",
            .tooLong = "Como máximo 16 caracteres",
            .notText = "Ese carácter no se puede usar",
            .invisible = "No se pueden usar caracteres invisibles ni espacios especiales",
            .edgeSpace = "El nombre no puede empezar ni terminar con un espacio",
        },
    .controlsHint =
        {
            .title = "Controles",
            .keyboard = "Flechas o WASD: volar, P o Espacio: pausa",
            .mouse = "Mantén pulsado el ratón: la nave lo sigue",
            .touch = "Toca y arrastra: la nave sigue tu dedo",
            .gamepad = "Mando: stick o cruceta para volar, Start: pausa",
        },
    .adStandIn =
        {"Duro: una nave, una vida. ¿Hasta dónde llegarás?", "Vídeo con recompensa",
         "Una breve pausa en lugar de un anuncio",
         "Míralo hasta el final para obtener la recompensa",
         "Pronto llegarán más juegos de VELKARO Studio.\n\nMientras tanto, prueba los tres modos: "
         "Relajarse, Desafío y Duro."},
};
