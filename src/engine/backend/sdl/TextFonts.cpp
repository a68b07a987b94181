/*
 * Chooses a font file, and the face's index inside it, for each text face. FindTextFonts looks for
 * a subset file in the given folders, in their order, then asks fontconfig where that is built in,
 * and otherwise keeps the path a fresh TextFontPaths starts with. FullFont takes the same route
 * without the subsets. That last path is returned unchecked, so a result need not name an existing
 * file.
 */
#include "engine/backend/sdl/TextFonts.h"

#include <SDL.h>

#include <filesystem>
#include <optional>

#ifdef VELKARO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "engine/platform/HostPage.h"

namespace eng {
namespace {

constexpr int Index(TextFace face) {
    return static_cast<int>(face);
}

constexpr TextFace kFaces[kTextFaceCount] = {TextFace::Latin, TextFace::Chinese, TextFace::Korean,
                                             TextFace::Devanagari};

// What fontconfig is asked for each face.
struct Wanted {
    const char* family;
    const char* language;
};
// Read by Index(face), as is kLetters below, so the rows must stand in the order of the enum's
// values.
constexpr Wanted kWanted[kTextFaceCount] = {
    {"Noto Sans", "en"},
    {"Noto Sans CJK SC", "zh-cn"},
    {"Noto Sans CJK KR", "ko"},
    {"Noto Sans Devanagari", "hi"},
};

bool IsFile(const std::string& path) {
    // With the error code, a path that cannot be examined gives false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

#ifdef VELKARO_HAVE_FONTCONFIG
std::optional<FontFile> Match(FcConfig* config, TextFace face) {
    const Wanted& w = kWanted[Index(face)];
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(w.family));
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(w.language));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
    // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
    // rules first, then defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    // The best match may be any font at all: it counts only with the face's own letters.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
        FcCharSetHasChar(charset, FcChar32(TextFaceSampleLetter(face)))) {
        // A match without an index is taken as the first face of its file.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    // `file` and `charset` point into `match`, so the path is copied into `found` and the letter
    // tested before this.
    FcPatternDestroy(match);
    // Fontconfig may name a file that is no longer there; that counts as no match, and the caller
    // keeps its fallback.
    if (found && !IsFile(found->path)) found.reset();
    return found;
}
#endif

}  // namespace

const char* TextFaceName(TextFace face) {
    switch (face) {
        case TextFace::Latin:
            return "Latin";
        case TextFace::Chinese:
            return "Chinese";
        case TextFace::Korean:
            return "Korean";
        case TextFace::Devanagari:
            return "Devanagari";
    }
    return "?";
}

char32_t TextFaceSampleLetter(TextFace face) {
    constexpr char32_t kLetters[kTextFaceCount] = {U'A', U'中', U'한', U'क'};
    return kLetters[Index(face)];
}

FontFile& TextFontPaths::Of(TextFace face) {
    switch (face) {
        case TextFace::Chinese:
            return chinese;
        case TextFace::Korean:
            return korean;
        case TextFace::Devanagari:
            return devanagari;
        case TextFace::Latin:
            break;
    }
    return latin;
}

const FontFile& TextFontPaths::Of(TextFace face) const {
    // The cast is sound only while the other overload merely picks a member: the object may really
    // be const, as in FullFont.
    return const_cast<TextFontPaths*>(this)->Of(face);
}

std::string SubsetFileName(TextFace face) {
    switch (face) {
        // Both faces live in one collection file; SubsetFaceIndex tells them apart.
        case TextFace::Chinese:
        case TextFace::Korean:
            return "NotoSansCJK-Regular.subset.ttc";
        case TextFace::Devanagari:
            return "NotoSansDevanagari-Regular.subset.ttf";
        case TextFace::Latin:
            break;
    }
    return "NotoSans-Regular.subset.ttf";
}

long SubsetFaceIndex(TextFace face) {
    // The index is that of the default font, so a subset collection must keep its faces at the
    // same positions as the full one.
    return TextFontPaths{}.Of(face).index;
}

std::vector<std::string> SubsetFolders() {
    std::vector<std::string> folders;
#if defined(__EMSCRIPTEN__)
    // SDL takes the program's folder to be / there, also under node.
    folders.push_back((std::filesystem::path(page::ProgramFolder()) / "fonts").string());
#else
    // Null when SDL cannot tell the folder, which then adds nothing. The string is ours to free,
    // once `dir` has copied it.
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path dir(base);
        SDL_free(base);
        folders.push_back((dir / "fonts").string());
#ifdef VELKARO_FONT_DIR_BESIDE_BIN
        // An installed tree moved elsewhere: the data folder where it lies from the binary.
        folders.push_back((dir / VELKARO_FONT_DIR_BESIDE_BIN).lexically_normal().string());
#endif
    }
#endif
#ifdef VELKARO_INSTALLED_FONT_DIR
    // Built in place from the literal (a temporary moved in makes GCC 12 warn falsely of
    // bounds at -O3).
    folders.emplace_back(VELKARO_INSTALLED_FONT_DIR);
#endif
    return folders;
}

FontFile FullFont(TextFace face) {
    const TextFontPaths debian;
#ifdef VELKARO_HAVE_FONTCONFIG
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        std::optional<FontFile> match = Match(config, face);
        FcConfigDestroy(config);
        if (match) return *match;
    }
#endif
    return debian.Of(face);
}

TextFontPaths FindTextFonts(const std::vector<std::string>& folders) {
    TextFontPaths paths;
#ifdef VELKARO_HAVE_FONTCONFIG
    FcConfig* config = nullptr;  // loaded only when a subset is missing
#endif
    for (TextFace face : kFaces) {
        // A reference into `paths`: left unassigned, it keeps the default. With folders {a, b} and
        // the CJK file only in b, Chinese and Korean both take b's file, each with its own index.
        FontFile& chosen = paths.Of(face);
        bool found = false;
        for (const std::string& folder : folders) {
            const std::string path =
                (std::filesystem::path(folder) / SubsetFileName(face)).string();
            if (!IsFile(path)) continue;
            chosen = {path, SubsetFaceIndex(face)};
            found = true;
            break;
        }
        if (found) continue;
#ifdef VELKARO_HAVE_FONTCONFIG
        // Loaded at most once when it succeeds and shared by the remaining faces; after a failure
        // the next face without a subset tries again.
        if (!config) config = FcInitLoadConfigAndFonts();
        if (config) {
            if (std::optional<FontFile> match = Match(config, face)) chosen = *match;
        }
#endif
    }
#ifdef VELKARO_HAVE_FONTCONFIG
    if (config) FcConfigDestroy(config);
#endif
    return paths;
}

}  // namespace eng
