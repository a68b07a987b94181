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
// Only in the browser build (__EMSCRIPTEN__); main thread only.
#include <string>

namespace eng::web {

// Mounts IndexedDB storage at `directory` and starts reading it in.
void MountPersistentFolder(const std::string& directory);
// True once the stored contents are in the folder (or reading them failed: the run
// then starts from defaults, and the next sync writes what it has).
bool PersistentFolderReady();
// Copies the folder to IndexedDB. A sync asked for while one runs follows it.
void SyncPersistentFolder();

// Calls `onChange(hidden)` whenever the page is hidden or shown again.
void OnVisibilityChange(void (*onChange)(bool hidden, void* user), void* user);

}  // namespace eng::web
