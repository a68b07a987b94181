/*
 * Plays one clip at a time on the AudioSource beside it, registering itself on Start as the
 * instance other code reaches; before Start, the source is looked up on each call.
 */
#include "audio/AudioS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

AudioS::~AudioS() {
    // Another instance may have registered since, and its entry must stay.
    if (Here()._instance == this) Here()._instance = nullptr;
}

void AudioS::Start() {
    Here()._instance = this;
    _soundSystem = GetComponent<eng::AudioSource>();
}

float AudioS::SoundVolume() const {
    eng::AudioSource* s = _soundSystem ? _soundSystem.get() : GetComponent<eng::AudioSource>();
    return s ? s->Volume() : 1.0f;
}

void AudioS::PlaySound(const eng::AudioClip* sound) {
    eng::AudioSource* s = _soundSystem ? _soundSystem.get() : GetComponent<eng::AudioSource>();
    if (!s) return eng::Log::Unwired("AudioS", "AudioSource");
    s->clip = sound;
    s->Play();
}
