#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace eng {

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

bool AudioSource::IsReady(const AudioClip* c) {
    return c && c->IsPlayable();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) AudioSystem::Current().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    Stop();
    if (!IsReady(clip)) return;
    voice_ = AudioSystem::Current().Start(*clip, volume_, loop);
}

void AudioSource::Stop() {
    if (voice_) AudioSystem::Current().Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (!Alive() || paused_) return;
    paused_ = true;
    AudioSystem::Current().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!Alive() || !paused_) return;
    paused_ = false;
    AudioSystem::Current().SetPaused(voice_, false);
}

bool AudioSource::Alive() const {
    return voice_ && AudioSystem::Current().IsActive(voice_);
}

bool AudioSource::IsPlaying() const {
    return !paused_ && Alive();
}

bool AudioSource::IsPaused() const {
    return paused_ && Alive();
}

float AudioSource::Time() const {
    return Alive() ? float(AudioSystem::Current().Position(voice_)) : 0.0f;
}

}  // namespace eng
