#pragma once
// What the browser build needs from the page beyond SDL: a folder kept in the
// browser's IndexedDB (the preferences live there), and whether the page is hidden.
//
// The folder is read from IndexedDB once at start (asynchronously: wait for
// PersistentFolderReady before opening files in it) and written back by
// SyncPersistentFolder, which copies the folder's current state as a whole. A file
// replaced by a rename inside the folder (the preference store's atomic write) is
// therefore stored either as it was or as it is, never half-written.
//
// Defined only in the browser build (__EMSCRIPTEN__); main thread only.
#include <string>

namespace eng::web {

// Mounts IndexedDB storage at `directory` and starts reading it in.
void MountPersistentFolder(const std::string& directory);
// True once the stored contents are in the folder (or reading them failed: the run
// then starts from defaults, and the next sync writes what it has).
bool PersistentFolderReady();
// Copies the folder to IndexedDB. A sync asked for while one runs follows it.
void SyncPersistentFolder();

// The folder of the running program: the script's folder under node, "/" in a page
// (where the program's files are in the packaged file system's root).
std::string ProgramFolder();

// Resumes the page's audio (SDL's audio context) on the user's first gesture that lets
// a page start sound: a touch that ends, a click, a key. (SDL resumes it on touchstart
// only, which browsers do not count as such a gesture, so a phone would stay silent.)
void ResumeAudioOnGesture();

// Calls `onChange(hidden)` whenever the page is hidden or shown again.
void OnVisibilityChange(void (*onChange)(bool hidden, void* user), void* user);

}  // namespace eng::web
