#include "audio/SoundFxS.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

void SoundFxS::PlaySound(const eng::AudioClip* sound, float volume) {
    eng::AudioSource* source = GetComponent<eng::AudioSource>();
    // The template is meant to carry its own source; make one if it does not.
    if (!source) source = GetObject().AddComponent<eng::AudioSource>();
    _as = source;
    source->SetVolume(volume);
    source->clip = sound;
    source->Play();
    StartRoutine(AutoDestroyOnStop());
}

eng::Routine SoundFxS::AutoDestroyOnStop() {
    for (;;) {
        if (!_as || !_as->IsPlaying()) {
            eng::Destroy(&GetObject());
            co_return;
        }
        co_await eng::NextFrame();
    }
}
