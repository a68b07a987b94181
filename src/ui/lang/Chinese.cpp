// Every text the game shows in Chinese, one struct per part of the interface.

#include "ui/LanguagePack.h"

// Fills one constant aggregate with the Chinese wording, keyed by the language value, so picking
// Chinese means reading from this object and no text has to be assembled in code. The language
// value, the native name and the toggle name come first and tie the pack to its choice in the
// language panel; the nested groups then hold the texts. The toggle name is an identifier looked
// up in the scene, not something to translate: it reads ChkChina although the enum value is
// Chinese, and a changed spelling would no longer match the control.
const LanguagePack ChinesePack = {
    .language = SettingsManager::Languages::Chinese,
    .nativeName = "中文",
    .toggleName = "ChkChina",
    .labels =
        {
            // Its table has no feedback caption of its own; "反馈" is the usual word.
            .closeAuthors = "关",
            .music = "音乐",
            .sound = "音效",
            .lang = "语言",
            .closeSettings = "关",
            .gameContinue = "继续",
            .newGame = "新游戏",
            .settings = "设置",
            .authors = "开发者",
            .levelContinue = "继续",
            .levelRestart = "重新开始",
            .selectGameMode = "选择一个游戏模式",
            .cancelNewGame = "取消",
            .feedback = "反馈",
            .closeLanguage = "关",
            .moreGames = "更多游戏",
            .settingsButtonLang = "中文",
            .pnlContinue = "是否观看视频广告，在当前位置继续此关卡？",
            .pnlNewGame = "重现开始关卡？",
            .highscore = "最高分 ",
            .relax = {"简单模式", "简单且轻松，此模式很难失败，但是也有可能。"},
            .challenge = {"挑战模式", "此模式下的敌军和障碍物数量，不会让你无聊的。"},
            .hardcore = {"困难模式", "你只有一次机会，失败了，游戏结束。"},
            .inGame = {"得分", "你坠机了", "关卡", "警告：首领！"},
            .authorLine = "VELKARO 由 VELKARO Studio 制作。",
            .soundLibrary = "本游戏使用了 VELKARO Studio Synth FX 音效库中的声音。",
            .linkWord = "链接：",
            .licenceWord = "许可：",
        },
    .desktop =
        {
            .quitQuestion = "退出游戏？",
            .quitYes = "是",
            .quitNo = "否",
            .fullscreen = "全屏",
            .controls = "按键设置",
            .keyboard = "键盘",
            .gamepad = "手柄",
            .actions = {"上", "下", "左", "右", "暂停", "返回", "确认"},
            .pressKey = "请按下新按键…",
            .pressButton = "请按下手柄按钮…",
            .alreadyUsedFor = "{key} 已用于“{action}”",
            .keepsItsUse = "{key} 为保留键",
            .resetDefaults = "恢复默认",
            .gameKeys = "M：声音开关 · F11：全屏",
            .close = "关闭",
            .linkOpened = "已在浏览器中打开",
            .linkFailed = "无法打开链接",
            .soundOff = "声音已关闭",
            .soundOn = "声音已开启",
            .dpad = "方向键",
        },
    .phone =
        {
            .vibration = "振动",
            .turnTitle = "请竖起手机",
            .turnBody = "竖屏握持即可继续游戏，游戏已暂停。",
        },
    .daily =
        {
            .menuButton = "每日挑战",
            .date = "{YYYY}年{M}月{D}日",
            .rules = "挑战模式的节奏，只有一条命，不能续关。今天所有人飞的都是同一局。",
            .bestToday = "今日最佳：{score}",
            .noRunToday = "今天还没有挑战过",
            .start = "开始",
            .close = "关闭",
        },
    .online =
        {
            .title = "在线排行",
            .toggle = "将我的成绩上传到排行榜",
            .name = "排行榜上的名字：{name}",
            .server = "服务器：{server}",
            .privacy =
                "开启后：每局困难模式和每日挑战结束时，游戏会把这局的录像、你的名字和本次安装"
                "的随机密钥发送到这个服务器，用于核验成绩并排名。不会发送其他任何内容；关闭时"
                "什么都不发送。如需删除你的记录，请点击“忘记我”。",
            .close = "关闭",
        },
    .boards =
        {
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
    .runResult =
        {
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
    .forgetMe =
        {
            .button = "忘记我",
            .question = "要从排行榜删除本次安装的成绩和名字吗？",
            .yes = "删除",
            .no = "保留",
            .working = "正在联系服务器…",
            .done = "完成：本次安装的成绩已删除",
            .unreachable = "无法连接服务器，未删除任何内容",
            .refused = "服务器拒绝了请求，未删除任何内容",
        },
    .name =
        {
            .saved = "名字已保存",
            .empty = "请输入名字",
            .tooLong = "最多 16 个字符",
            .notText = "不能使用这个字符",
            .invisible = "不能使用不可见字符或特殊空格",
            .edgeSpace = "名字的开头和结尾不能是空格",
        },
    .controlsHint =
        {
            .title = "操作说明",
            .keyboard = "方向键或 WASD 控制飞船，P 或空格键暂停",
            .mouse = "按住鼠标按键，飞船会跟随鼠标",
            .touch = "按住屏幕并拖动，飞船会跟随手指",
            .gamepad = "手柄：摇杆或方向键控制飞船，Start 键暂停",
        },
    .adStandIn = {"困难模式：一艘飞船，一条命。你能飞多远？", "奖励视频", "以短暂的休息代替广告",
                  "看完即可获得奖励",
                  "VELKARO Studio "
                  "的更多游戏即将推出。\n\n在此之前，试试全部三种模式：简单模式、挑战模式和困难模"
                  "式。"},
};
