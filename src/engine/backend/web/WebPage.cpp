/*
 * Gives the engine the browser's services, each as a thin C++ function over a JavaScript body: a
 * folder kept in IndexedDB, audio, visibility, fullscreen, wake lock, vibration, the back button
 * and typed text. What must outlast a call sits on Module, so the functions share state through
 * it. MountPersistentFolder has to run before storing or syncing does anything, and OnTypedText
 * before FocusTextInput can find its field. Events return through a function pointer and a user
 * pointer given at registration; those listeners are not removed, so both must stay valid for the
 * life of the page.
 */
#include "engine/backend/web/WebPage.h"

#include "engine/platform/HostPage.h"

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
    Module.appStorage = {ready: false, syncing: false, again: false, mountpoint: path};
    FS.syncfs(true, function(err) {
        if (err) console.warn("the stored preferences could not be read (" + err + "); starting from defaults");
        // Set after a failed read too, so that a caller polling PersistentFolderReady does not
        // wait for ever.
        Module.appStorage.ready = true;
    });
    // Stored data of a page may be cleared when the device runs short of space, unless
    // the browser was asked to keep it; asked once (a browser that said no is not pestered).
    var storage = navigator.storage;
    if (storage && storage.persist && storage.persisted) {
        storage.persisted().then(function(kept) {
            var asked = false;
            // Access to localStorage can throw where the browser blocks storage; the page then
            // counts as not yet asked.
            try { asked = localStorage.getItem("velkaro.persistAsked") === "1"; } catch (e) {}
            if (kept || asked) return;
            // Noted before asking, so the request is not repeated whatever the answer is.
            try { localStorage.setItem("velkaro.persistAsked", "1"); } catch (e) {}
            return storage.persist();
        }).catch(function() {});
    }
});

EM_JS(int, ReadyJs, (), {
    return Module.appStorage && Module.appStorage.ready ? 1 : 0;
});

// One file's entry put into IDBFS's own store, as its sync would put it, in a
// transaction begun now and committed at once: it reaches the database even when the
// page is going away (a reload, pagehide), where a whole sync (several steps, each
// waiting on the last) would be cut off.
EM_JS(void, StoreFileJs, (const char* file), {
    var storage = Module.appStorage;
    var path = UTF8ToString(file);
    var db = storage && IDBFS.dbs[storage.mountpoint];
    if (!db) return;
    try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        // The put has to be queued before the commit below, because a committing transaction takes
        // no further requests. This relies on IDBFS calling back before loadLocalEntry returns.
        IDBFS.loadLocalEntry(path, function(err, entry) {
            if (err) { console.warn("velkaro: " + path + " could not be read for storing (" + err + ")"); return; }
            store.put(entry, path);
        });
        transaction.onerror = function(e) {
            console.warn("velkaro: " + path + " could not be stored (" + (transaction.error || e) + ")");
            // Cancelling the error event of a failed request keeps that failure from aborting the
            // transaction.
            e.preventDefault();
        };
        // Where commit does not exist, the transaction commits by itself once its requests are
        // done.
        if (transaction.commit) transaction.commit();
    } catch (e) {
        console.warn("velkaro: " + path + " could not be stored (" + e + ")");
    }
});

// Copies the folder from memory to the database (false is that direction, true in MountJs the
// other). Calls made during a sync are folded into one more run: three calls while one is going
// cause a single repeat, which picks up what they wrote.
EM_JS(void, SyncJs, (), {
    var storage = Module.appStorage;
    if (!storage) return;
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    var done = function(err) {
        if (err) console.warn("velkaro: the preferences could not be stored (" + err + ")");
        // syncing stays true through the repeat, so a call arriving meanwhile still only sets
        // again.
        if (storage.again) { storage.again = false; FS.syncfs(false, done); return; }
        storage.syncing = false;
    };
    FS.syncfs(false, done);
});
// Under Node this is the script's own folder, in a page the root. The text is allocated with
// _malloc and belongs to the caller; ProgramFolder frees it.
EM_JS(char*, ProgramFolderJs, (), {
    var folder = typeof process === "object" && typeof __dirname === "string" ? __dirname : "/";
    var size = lengthBytesUTF8(folder) + 1;
    var text = _malloc(size);
    stringToUTF8(folder, text, size);
    return text;
});
EM_JS(void, ResumeAudioJs, (), {
    var resume = function() {
        // Looked up at each gesture, since SDL may open its audio context after this is set up.
        // The listeners stay in place because a context can be suspended again later.
        var sdl = Module["SDL2"];
        var context = sdl && sdl.audioContext;
        if (context && context.state === "suspended") context.resume();
    };
    ["touchend", "pointerup", "click", "keydown"].forEach(function(kind) {
        document.addEventListener(kind, resume, {capture: true, passive: true});
    });
});

EM_JS(void, VisibilityJs, (void* onChange, void* user), {
    var away = document.visibilityState === "hidden";
    var report = function(hidden) {
        // Several events can tell of the same change, such as visibilitychange followed by
        // pagehide when a page closes. Comparing with the last reported state turns them into one
        // call.
        if (hidden === away) return;
        away = hidden;
        dynCall("vii", onChange, [hidden ? 1 : 0, user]);
    };
    document.addEventListener("visibilitychange", function() { report(document.visibilityState === "hidden"); });
    window.addEventListener("pagehide", function() { report(true); });
    document.addEventListener("freeze", function() { report(true); });
    var back = function() { if (document.visibilityState !== "hidden") report(false); };
    window.addEventListener("pageshow", back);
    document.addEventListener("resume", back);
});

// The device, as the page's media queries describe it; asked again only when the page's
// size or the phone's orientation changes (the game asks every frame).
EM_JS(int, PhoneJs, (int sideways), {
    var device = Module.device;
    if (!device) {
        device = Module.device = {stale: true};
        var stale = function() { device.stale = true; };
        addEventListener("resize", stale);
        addEventListener("orientationchange", stale);
    }
    if (device.stale) {
        device.stale = false;
        // A device with any fine pointer, such as a touch laptop with a mouse, is not a phone.
        var coarse = matchMedia("(pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches;
        // The shorter side is used so that turning the device does not change the answer: 390 x
        // 844 is a phone either way, 768 x 1024 is not.
        device.phone = coarse && Math.min(screen.width, screen.height) < 600;
        device.sideways = device.phone && innerWidth > innerHeight;
    }
    return (sideways ? device.sideways : device.phone) ? 1 : 0;
});

// Browsers grant fullscreen only during a user's gesture, so without an active one nothing is
// asked. A refusal is swallowed.
EM_JS(void, FullscreenJs, (), {
    var root = document.documentElement;
    var active = !navigator.userActivation || navigator.userActivation.isActive;
    if (document.fullscreenElement || !root.requestFullscreen || !active) return;
    root.requestFullscreen({navigationUI: "hide"}).then(function() {
        // The orientation can generally be locked only in fullscreen, hence after the request
        // succeeds. If the lock is refused, the page stays fullscreen.
        var orientation = screen.orientation;
        if (orientation && orientation.lock) return orientation.lock("portrait");
    }).catch(function() {});
});

// Keeps a wish (wanted) apart from the lock itself, because the browser drops the lock whenever
// the page is hidden. The visibilitychange listener takes it again when the page returns, as long
// as it is still wanted.
EM_JS(void, WakeLockJs, (int on), {
    var state = Module.screenOn || (Module.screenOn = {wanted: false, lock: null, asking: false});
    state.wanted = !!on;
    var take = function() {
        // The request is answered later; asking stops a second call in between from requesting
        // another lock that nobody would track.
        if (!state.wanted || state.lock || state.asking || !navigator.wakeLock ||
            document.visibilityState !== "visible") return;
        state.asking = true;
        navigator.wakeLock.request("screen").then(function(lock) {
            state.asking = false;
            state.lock = lock;
            lock.addEventListener("release", function() { state.lock = null; take(); });
            // The wish may have been withdrawn while the request was under way.
            if (!state.wanted) { lock.release(); }
        }).catch(function() { state.asking = false; });
    };
    if (!state.listening) {
        // The function may be called many times, but the listener is added once.
        state.listening = true;
        document.addEventListener("visibilitychange", take);
    }
    if (state.wanted) take();
    else if (state.lock) { var lock = state.lock; state.lock = null; lock.release(); }
});

// The canvas edge in CSS pixels from the viewport's edge, 0 without a canvas.
EM_JS(double, CanvasEdgeJs, (int top), {
    var box = Module.canvas ? Module.canvas.getBoundingClientRect() : null;
    return box ? (top ? box.top : box.left) : 0;
});

EM_JS(int, CanVibrateJs, (), {
    return typeof navigator.vibrate === "function" ? 1 : 0;
});
EM_JS(void, VibrateJs, (int milliseconds), {
    if (typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
});

// Keeps one extra history entry on top of the page, so that going back raises popstate instead of
// leaving. The state mark survives a reload, which therefore does not stack a second entry.
EM_JS(void, BackJs, (void* onBack, void* user), {
    var keep = function() { history.pushState({velkaro: true}, ""); };
    if (!(history.state && history.state.velkaro)) keep();
    window.addEventListener("popstate", function() {
        // The extra entry is already used up here. If onBack returns true it is put back for the
        // next press; if false, one more step back leaves the page.
        if (dynCall("ii", onBack, [user])) keep();
        else history.back();
    });
});

// Makes an invisible input field that receives the keyboard's text and passes it on by kind: 0 is
// finished text, 1 the text still being composed with its cursor, 2 a deletion backward, 3 a
// deletion forward. Each call adds another field and more listeners, so call it once.
EM_JS(void, TypedTextJs, (void* onText, void* user), {
    var input = document.createElement("input");
    input.type = "text";
    input.id = "velkaro-text";
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("autocorrect", "off");
    input.setAttribute("aria-hidden", "true");
    input.tabIndex = -1;
    // At 16 px a phone's browser does not zoom in on focus; transparent, under the field.
    input.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;margin:0;" +
        "padding:0;border:0;outline:none;opacity:0;font-size:16px;color:transparent;" +
        "background:transparent;caret-color:transparent;pointer-events:none;";
    document.body.appendChild(input);
    // 32 code points take at most 128 bytes: one buffer, kept.
    var buffer = _malloc(160);
    var send = function(kind, text, cursor) {
        // The buffer is overwritten by the next event, so onText must copy text it wants to keep.
        stringToUTF8(text, buffer, 160);
        dynCall("viiii", onText, [kind, buffer, cursor, user]);
    };
    var clip = function(text) { return Array.from(text || "").slice(0, 32).join(""); };
    var composing = false;
    input.addEventListener("compositionstart", function() { composing = true; });
    input.addEventListener("compositionupdate", function(e) {
        var text = clip(e.data);
        // Array.from splits by code point, so the cursor counts code points and an emoji of two
        // UTF-16 units counts as one.
        send(1, text, Array.from(text).length);
    });
    input.addEventListener("compositionend", function(e) {
        composing = false;
        // Clears the composed text before the finished text is sent, so the two do not appear
        // together.
        send(1, "", 0);
        var text = clip(e.data);
        if (text) send(0, text, 0);
        // An input event that follows finds the field empty and sends nothing, so the text does
        // not arrive twice.
        input.value = "";
    });
    // A phone's keyboard may delete without a key: the field deletes instead.
    input.addEventListener("beforeinput", function(e) {
        // While composing, deletions belong to the input method's own text and come through
        // compositionupdate.
        if (composing || e.isComposing) return;
        if (e.inputType === "deleteContentBackward") send(2, "", 0);
        else if (e.inputType === "deleteContentForward") send(3, "", 0);
        else return;
        e.preventDefault();
    });
    input.addEventListener("input", function(e) {
        if (composing || e.isComposing) return;
        var text = clip(input.value);
        // Emptied each time, so the next event holds only new text. Of 50 pasted characters the
        // first 32 code points are sent and the rest dropped.
        input.value = "";
        if (text) send(0, text, 0);
    });
    // iOS opens the keyboard only for a focus inside a touch: the next touch focuses it.
    document.addEventListener("touchend", function() {
        if (Module.velkaroTextWanted && document.activeElement !== input)
            input.focus({preventScroll: true});
    }, {capture: true, passive: true});
    Module.velkaroTextInput = input;
});
// Lays the field over the given rectangle, in CSS pixels of the viewport. It may be called
// repeatedly: the field moves, but is focused only when it is not already. If the browser refuses
// the focus, velkaroTextWanted lets the next touch try again.
EM_JS(void, FocusTextJs, (double left, double top, double width, double height), {
    var input = Module.velkaroTextInput;
    if (!input) return;
    input.style.left = left + "px";
    input.style.top = top + "px";
    input.style.width = Math.max(1, width) + "px";
    input.style.height = Math.max(1, height) + "px";
    Module.velkaroTextWanted = true;
    if (document.activeElement !== input) input.focus({preventScroll: true});
});
// The flag is cleared first and even without a field, since otherwise the next touch would open
// the keyboard again.
EM_JS(void, BlurTextJs, (), {
    var input = Module.velkaroTextInput;
    Module.velkaroTextWanted = false;
    if (!input) return;
    input.value = "";
    if (document.activeElement === input) input.blur();
});
// clang-format on

}  // namespace

void OnTypedText(void (*onText)(int kind, const char* text, int cursor, void* user), void* user) {
    TypedTextJs(reinterpret_cast<void*>(onText), user);
}

void MountPersistentFolder(const std::string& directory) {
    MountJs(directory.c_str());
}

// The folder is filled asynchronously after mounting, so stored files should not be expected in it
// before this returns true. It also becomes true when reading failed.
bool PersistentFolderReady() {
    return ReadyJs() != 0;
}

void StoreFileNow(const std::string& path) {
    StoreFileJs(path.c_str());
}

void SyncPersistentFolder() {
    SyncJs();
}

void ResumeAudioOnGesture() {
    ResumeAudioJs();
}

void OnVisibilityChange(void (*onChange)(bool hidden, void* user), void* user) {
    // Replaces SDL's own use of the page's visibility, which only reports the window as
    // hidden or shown (nothing the game reads).
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    VisibilityJs(reinterpret_cast<void*>(onChange), user);
}

bool IsPhone() {
    return PhoneJs(0) != 0;
}

bool IsPhoneSideways() {
    return PhoneJs(1) != 0;
}

// Call it while handling a gesture; elsewhere FullscreenJs returns without asking, where the
// browser reports activation.
void RequestPhoneFullscreen() {
    if (IsPhone()) FullscreenJs();
}

void HoldScreenOn(bool on) {
    WakeLockJs(on ? 1 : 0);
}

void Vibrate(int milliseconds) {
    VibrateJs(milliseconds);
}

float CanvasLeft() {
    return float(CanvasEdgeJs(0));
}

float CanvasTop() {
    return float(CanvasEdgeJs(1));
}

bool CanVibrate() {
    return CanVibrateJs() != 0;
}

void OnBrowserBack(bool (*onBack)(void* user), void* user) {
    BackJs(reinterpret_cast<void*>(onBack), user);
}

}  // namespace eng::web

// The page's services as the platform's HostPage names them, for the backends beside this one.
namespace eng::page {

std::string ProgramFolder() {
    char* text = web::ProgramFolderJs();
    std::string folder(text);
    std::free(text);
    return folder;
}

// The rectangle is relative to the canvas, while the field is placed in the viewport: with the
// canvas 100 from the left, a field at 20 goes to 120.
void FocusTextInput(float left, float top, float width, float height) {
    web::FocusTextJs(web::CanvasLeft() + left, web::CanvasTop() + top, width, height);
}

void BlurTextInput() {
    web::BlurTextJs();
}

}  // namespace eng::page
#endif
