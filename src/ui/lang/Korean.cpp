// Every text the game shows in Korean, one struct per part of the interface.

#include "ui/LanguagePack.h"

// Provides the Korean wording as a single constant LanguagePack, identified by the Korean value of
// SettingsManager::Languages. It is pure data, grouped by the place where the text appears, and
// its designators have to stay in the declaration order of the structs they fill. Templates with
// names in braces sit beside finished sentences, and the markers have to survive translation
// unchanged. Mode titles and button captions return inside longer texts, which ties the groups
// together.
const LanguagePack KoreanPack = {
    .language = SettingsManager::Languages::Korean,
    .nativeName = "한국어",
    .toggleName = "ChkKorean",
    .labels =
        {
            .closeAuthors = "닫기",
            .music = "음악:",
            .sound = "소리:",
            .lang = "언어:",
            .closeSettings = "닫기",
            .gameContinue = "계속하다",
            .newGame = "새로운 게임",
            .settings = "설정",
            .authors = "저자",
            .levelContinue = "계속하다 ",
            .levelRestart = "재시작 ",
            .selectGameMode = "게임 모드를 선택하십시오:",
            .cancelNewGame = "취소",
            .feedback = "피드백",
            .closeLanguage = "닫기",
            .moreGames = "더 많은 게임",
            .settingsButtonLang = "한국어",
            .pnlContinue = "광고 비디오 (전체)를보고 같은 장소에서 레벨을 계속 유지 하시겠습니까?",
            .pnlNewGame = "다시 레벨을 시작 하시겠습니까?",
            .highscore = "높은 점수: ",
            .relax = {"편하게 하다", "편안하고 진정. 죽기는 매우 어렵지만 가능합니다."},
            .challenge = {"도전", "상대와 장애물의 수는 지루해하지 않습니다."},
            .hardcore = {"하드 코어", "한 번만 시도하십시오. 죽으면 게임이 다시 시작됩니다."},
            .inGame = {"점수", "너는 죽었다", "수평", "경고: 사장님!"},
            .authorLine = "VELKARO는 VELKARO Studio가 만들었습니다.",
            .soundLibrary =
                "이 게임은 VELKARO Studio Synth FX 사운드 라이브러리의 소리를 사용합니다.",
            .linkWord = "Link:",
            .licenceWord = "License:",
        },
    .desktop =
        {
            .quitQuestion = "게임을 종료할까요?",
            .quitYes = "예",
            .quitNo = "아니요",
            .fullscreen = "전체 화면",
            .controls = "조작 설정",
            .keyboard = "키보드",
            .gamepad = "게임패드",
            .actions = {"위", "아래", "왼쪽", "오른쪽", "일시정지", "뒤로", "선택"},
            .pressKey = "새 키를 누르세요…",
            .pressButton = "새 버튼을 누르세요…",
            .alreadyUsedFor = "{key}: 이미 '{action}'에 지정됨",
            .keepsItsUse = "{key}: 게임 전용 키입니다",
            .resetDefaults = "기본값으로 되돌리기",
            .gameKeys = "M: 소리 켜기/끄기 · F11: 전체 화면",
            .close = "닫기",
            .linkOpened = "브라우저에서 열었습니다",
            .linkFailed = "링크를 열 수 없습니다",
            .soundOff = "소리 끔",
            .soundOn = "소리 켬",
            .dpad = "방향 패드",
        },
    .phone =
        {
            .vibration = "진동",
            .turnTitle = "휴대폰을 세워 주세요",
            .turnBody = "세로로 들고 플레이하세요. 게임이 일시정지되었습니다.",
        },
    .daily =
        {
            .menuButton = "오늘의 도전",
            .date = "{YYYY}년 {M}월 {D}일",
            .rules = "도전 모드의 속도, 목숨은 하나, 이어하기는 없습니다. 오늘은 모두가 같은 판을 "
                     "비행합니다.",
            .bestToday = "오늘의 최고 점수: {score}",
            .noRunToday = "오늘은 아직 플레이하지 않았습니다",
            .start = "시작",
            .close = "닫기",
        },
    .online =
        {
            .title = "온라인 점수",
            .toggle = "내 기록을 순위표에 보내기",
            .name = "순위표에 표시될 이름: {name}",
            .server = "서버: {server}",
            .privacy =
                "켜면: 하드 코어와 오늘의 도전 판이 끝날 때마다 게임이 그 판의 리플레이와 "
                "이름, 그리고 이 설치의 무작위 키를 이 서버로 보내 기록을 검증하고 순위를 "
                "매깁니다. "
                "그 밖에는 아무것도 보내지 않으며, 끄면 아무것도 보내지 않습니다. 기록을 지우려면 "
                "‘나를 잊기’를 누르세요.",
            .close = "닫기",
        },
    .boards =
        {
            .title = "순위표",
            .hardcore = "하드 코어",
            .daily = "오늘",
            .loading = "순위표를 불러오는 중…",
            .off = "온라인 점수가 꺼져 있습니다. 켜면 기록을 보내고 순위표를 볼 수 있습니다.",
            .unreachable = "점수 서버에 연결할 수 없습니다. 연결을 확인하고 다시 시도하세요.",
            .refused =
                "점수 서버가 지금은 이 순위표를 보여 줄 수 없습니다. 나중에 다시 시도하세요.",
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
    .runResult =
        {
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
    .forgetMe =
        {
            .button = "나를 잊기",
            .question = "이 설치의 기록과 이름을 순위표에서 지울까요?",
            .yes = "지우기",
            .no = "그대로 두기",
            .working = "서버에 요청하는 중…",
            .done = "완료: 이 설치의 기록을 지웠습니다",
            .unreachable = "서버에 연결할 수 없어 아무것도 지우지 않았습니다",
            .refused = "서버가 거부해 아무것도 지우지 않았습니다",
        },
    .name =
        {
            .saved = "이름을 저장했습니다",
            .empty = "이름을 입력하세요",
            .tooLong = "최대 16자까지 쓸 수 있습니다",
            .notText = "사용할 수 없는 문자입니다",
            .invisible = "보이지 않는 문자나 특수 공백은 쓸 수 없습니다",
            .edgeSpace = "이름은 공백으로 시작하거나 끝날 수 없습니다",
        },
    .controlsHint =
        {
            .title = "조작 방법",
            .keyboard = "방향키나 WASD로 이동, P나 스페이스로 일시정지",
            .mouse = "마우스 버튼을 누르고 있으면 우주선이 따라옵니다",
            .touch = "화면을 누르고 끌면 우주선이 따라옵니다",
            .gamepad = "게임패드: 스틱이나 방향키로 이동, Start로 일시정지",
        },
    .adStandIn =
        {"하드 코어: 우주선 한 대, 목숨 하나. 얼마나 멀리 날 수 있을까요?", "보상형 동영상",
         "광고 대신 잠깐의 휴식", "끝까지 시청하면 보상을 받습니다",
         "VELKARO Studio의 새로운 게임이 곧 나옵니다.\n\n그때까지 세 가지 모드를 모두 즐겨 보세요: "
         "편하게 하다, 도전, 하드 코어."},
};
