#include "ui/NameTexts.h"

#include <array>

using Languages = SettingsManager::Languages;
using Problem = OnlineSettings::NameProblem;

namespace {

// By language value 1..8.
const std::array<NameTexts, 8> kTexts = {{
    {
        // Russian
        .saved = "Имя сохранено",
        .empty = "Введите имя",
        .tooLong = "Не больше 16 символов",
        .notText = "Этот символ нельзя использовать",
        .invisible = "Нельзя использовать невидимые символы и особые пробелы",
        .edgeSpace = "Имя не может начинаться или заканчиваться пробелом",
    },
    {
        // English
        .saved = "Name saved",
        .empty = "Enter a name",
        .tooLong = "At most 16 characters",
        .notText = "That character cannot be used",
        .invisible = "Invisible characters and special spaces cannot be used",
        .edgeSpace = "A name cannot begin or end with a space",
    },
    {
        // Chinese
        .saved = "名字已保存",
        .empty = "请输入名字",
        .tooLong = "最多 16 个字符",
        .notText = "不能使用这个字符",
        .invisible = "不能使用不可见字符或特殊空格",
        .edgeSpace = "名字的开头和结尾不能是空格",
    },
    {
        // Korean
        .saved = "이름을 저장했습니다",
        .empty = "이름을 입력하세요",
        .tooLong = "최대 16자까지 쓸 수 있습니다",
        .notText = "사용할 수 없는 문자입니다",
        .invisible = "보이지 않는 문자나 특수 공백은 쓸 수 없습니다",
        .edgeSpace = "이름은 공백으로 시작하거나 끝날 수 없습니다",
    },
    {
        // Spanish
        .saved = "Nombre guardado",
        .empty = "Escribe un nombre",
        .tooLong = "Como máximo 16 caracteres",
        .notText = "Ese carácter no se puede usar",
        .invisible = "No se pueden usar caracteres invisibles ni espacios especiales",
        .edgeSpace = "El nombre no puede empezar ni terminar con un espacio",
    },
    {
        // German
        .saved = "Name gespeichert",
        .empty = "Gib einen Namen ein",
        .tooLong = "Höchstens 16 Zeichen",
        .notText = "Dieses Zeichen ist nicht erlaubt",
        .invisible = "Unsichtbare Zeichen und besondere Leerzeichen sind nicht erlaubt",
        .edgeSpace = "Der Name darf nicht mit einem Leerzeichen beginnen oder enden",
    },
    {
        // Hindi
        .saved = "नाम सहेज लिया गया",
        .empty = "कोई नाम लिखें",
        .tooLong = "ज़्यादा से ज़्यादा 16 अक्षर",
        .notText = "यह अक्षर इस्तेमाल नहीं किया जा सकता",
        .invisible = "अदृश्य अक्षर और खास स्पेस इस्तेमाल नहीं किए जा सकते",
        .edgeSpace = "नाम स्पेस से शुरू या खत्म नहीं हो सकता",
    },
    {
        // Portuguese
        .saved = "Nome salvo",
        .empty = "Digite um nome",
        .tooLong = "No máximo 16 caracteres",
        .notText = "Esse caractere não pode ser usado",
        .invisible = "Não é possível usar caracteres invisíveis nem espaços especiais",
        .edgeSpace = "O nome não pode começar nem terminar com espaço",
    },
}};

}  // namespace

const NameTexts& NameTexts::Of(Languages language) {
    const int index = int(language);
    return kTexts[index >= 1 && index <= 8 ? size_t(index - 1) : size_t(1)];
}

const char* NameTexts::Refusal(Languages language, Problem problem) {
    const NameTexts& t = Of(language);
    switch (problem) {
        case Problem::None:
            return "";
        case Problem::Empty:
            return t.empty;
        case Problem::TooLong:
            return t.tooLong;
        case Problem::NotText:
            return t.notText;
        case Problem::Invisible:
            return t.invisible;
        case Problem::EdgeSpace:
            return t.edgeSpace;
    }
    return "";
}

std::vector<std::string> NameTexts::All(Languages language) {
    const NameTexts& t = Of(language);
    return {t.saved, t.empty, t.tooLong, t.notText, t.invisible, t.edgeSpace};
}
