#pragma once
// What the browser build needs from the page beyond SDL: a folder kept in the
// browser's IndexedDB (the preferences live there), whether the page is hidden, and the
// services a phone's app has (fullscreen, a screen that stays on, vibration, the back
// gesture, the way the phone is held).
//
// The folder is read from IndexedDB once at start (asynchronously: wait for
// PersistentFolderReady before opening files in it). StoreFileNow writes one file of it
// to IndexedDB at once, in a transaction begun before the call returns (so a write made
// while the page is being put away or reloaded still lands); SyncPersistentFolder then
// copies the folder's current state as a whole. A file replaced by a rename inside the
// folder (the preference store's atomic write) is stored either as it was or as it is,
// never half-written.
//
// Defined only in the browser build (__EMSCRIPTEN__); main thread only.
#include <string>

namespace eng::web {

// Mounts IndexedDB storage at `directory` and starts reading it in; asks the browser
// once to keep that storage (persistent storage) rather than clear it when space runs low.
void MountPersistentFolder(const std::string& directory);
// True once the stored contents are in the folder (or reading them failed: the run
// then starts from defaults, and the next sync writes what it has).
bool PersistentFolderReady();
// Writes the file at `path` (inside the mounted folder) to IndexedDB now.
void StoreFileNow(const std::string& path);
// Copies the folder to IndexedDB. A sync asked for while one runs follows it.
void SyncPersistentFolder();

// Resumes the page's audio (SDL's audio context) on the user's first gesture that lets
// a page start sound: a touch that ends, a click, a key. (SDL resumes it on touchstart
// only, which browsers do not count as such a gesture, so a phone would stay silent.)
void ResumeAudioOnGesture();

// Calls `onChange(hidden)` whenever the page is put away or comes back: hidden (another
// tab, the phone's home screen), frozen, or being left (pagehide: a reload, a closed tab,
// a phone sending the browser away) count as put away; shown again or thawed, with the
// page visible, as back. Each change is reported once.
void OnVisibilityChange(void (*onChange)(bool hidden, void* user), void* user);

// A phone or a small tablet held in the hand: a touch screen with no fine pointer,
// whose shorter side is under 600 CSS pixels. Desktops and large tablets are not.
bool IsPhone();
// A phone held sideways (its page wider than tall).
bool IsPhoneSideways();

// On a phone, asks for fullscreen (and then the portrait orientation lock) while the
// user's last touch still lets the page do so; nothing on other devices or when the page
// is fullscreen already.
void RequestPhoneFullscreen();

// Holds the screen on (a wake lock) while `on`, taking it again whenever the browser
// lets it go (a hidden page loses it) and the page is visible again; lets it go when not.
void HoldScreenOn(bool on);

// Where the game's canvas begins in the page, CSS pixels from the viewport's top left
// (the canvas fills the safe area, which a notch or a rounded corner moves in).
float CanvasLeft();
float CanvasTop();

// A short vibration of `milliseconds`; silent where the browser has none.
void Vibrate(int milliseconds);
// Whether the browser can vibrate at all.
bool CanVibrate();

// Keeps one history entry of the page's own, so that the browser's back (a phone's back
// gesture) comes to `onBack`, which says whether it used it. When it did, the entry is
// kept again; when not, the page goes back past it (the browser leaves the page).
void OnBrowserBack(bool (*onBack)(void* user), void* user);

// Typed text on a phone: a hidden HTML input, focused while a text field is edited, so that
// the phone opens its keyboard (a desktop browser's keyboard types into it too). What is
// typed into it comes to `onText` as it comes: kind 0 committed `text`, 1 the input
// method's composition (`cursor` code points in; "" ends it), 2 Backspace and 3 Delete of a
// keyboard that sends no key for them. Texts are cut to 32 code points. The input stays
// empty, so the page has nothing to scroll to or select.
void OnTypedText(void (*onText)(int kind, const char* text, int cursor, void* user), void* user);
// Focusing the input over the field and taking the focus away are the platform's
// (HostPage.h: FocusTextInput, BlurTextInput), for the SDL backend that knows the field.

}  // namespace eng::web
