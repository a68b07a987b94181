#include "engine/backend/web/WebPage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

namespace eng::web {
namespace {

// clang-format off
EM_JS(void, MountJs, (const char* directory), {
    var path = UTF8ToString(directory);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    Module.appStorage = {ready: false, syncing: false, again: false};
    FS.syncfs(true, function(err) {
        if (err) console.warn("the stored preferences could not be read (" + err + "); starting from defaults");
        Module.appStorage.ready = true;
    });
});

EM_JS(int, ReadyJs, (), {
    return Module.appStorage && Module.appStorage.ready ? 1 : 0;
});

EM_JS(void, SyncJs, (), {
    var storage = Module.appStorage;
    if (!storage) return;
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    var done = function(err) {
        if (err) console.warn("velkaro: the preferences could not be stored (" + err + ")");
        if (storage.again) { storage.again = false; FS.syncfs(false, done); return; }
        storage.syncing = false;
    };
    FS.syncfs(false, done);
});
EM_JS(char*, ProgramFolderJs, (), {
    var folder = typeof process === "object" && typeof __dirname === "string" ? __dirname : "/";
    var size = lengthBytesUTF8(folder) + 1;
    var text = _malloc(size);
    stringToUTF8(folder, text, size);
    return text;
});
EM_JS(void, ResumeAudioJs, (), {
    var resume = function() {
        var sdl = Module["SDL2"];
        var context = sdl && sdl.audioContext;
        if (context && context.state === "suspended") context.resume();
    };
    ["touchend", "pointerup", "click", "keydown"].forEach(function(kind) {
        document.addEventListener(kind, resume, {capture: true, passive: true});
    });
});
// clang-format on

struct Visibility {
    void (*onChange)(bool, void*) = nullptr;
    void* user = nullptr;
};

Visibility& TheVisibility() {
    static Visibility v;
    return v;
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Visibility& v = TheVisibility();
    if (v.onChange) v.onChange(event->hidden != 0, v.user);
    return EM_FALSE;
}

}  // namespace

std::string ProgramFolder() {
    char* text = ProgramFolderJs();
    std::string folder(text);
    std::free(text);
    return folder;
}

void MountPersistentFolder(const std::string& directory) {
    MountJs(directory.c_str());
}

bool PersistentFolderReady() {
    return ReadyJs() != 0;
}

void SyncPersistentFolder() {
    SyncJs();
}

void ResumeAudioOnGesture() {
    ResumeAudioJs();
}

void OnVisibilityChange(void (*onChange)(bool hidden, void* user), void* user) {
    TheVisibility() = {onChange, user};
    // Replaces SDL's own handler for the same event, which only reports the window
    // as hidden or shown (nothing the game reads).
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &VisibilityChanged);
}

}  // namespace eng::web
#endif
