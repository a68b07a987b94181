#include "engine/platform/AppLifecycle.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"

namespace eng {

void AppLifecycle::GoToBackground() {
    if (background_) return;
    background_ = true;
    scene_.SendApplicationPause(true);
    store_.Save();
}

void AppLifecycle::ComeBack() {
    if (!background_) return;
    background_ = false;
    scene_.SendApplicationPause(false);
}

void AppLifecycle::Shutdown() {
    quitRequested_ = true;
    GoToBackground();
    // Going to the background has just saved, unless the game was there already;
    // a second write would cost a second flush to the disk for nothing.
    store_.SaveIfChanged();
}

}  // namespace eng
