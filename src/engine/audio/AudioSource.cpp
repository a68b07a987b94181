#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {

// Every live source, so that muting reaches the sounds already playing.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

AudioSource::AudioSource() {
    Sources().push_back(this);
}

AudioSource::~AudioSource() {
    Stop();
    std::erase(Sources(), this);
}

void AudioSource::SetMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    for (AudioSource* source : Sources())
        if (source->voice_) AudioSystem::Current().SetVolume(source->voice_, source->Heard());
}

float AudioSource::Heard() const {
    return muted_ ? 0.0f : volume_;
}

void AudioSource::OnDestroy() {
    Stop();
}

bool AudioSource::IsReady(const AudioClip* c) {
    return c && c->IsPlayable();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) AudioSystem::Current().SetVolume(voice_, Heard());
}

void AudioSource::Play() {
    Stop();
    if (!IsReady(clip)) return;
    voice_ = AudioSystem::Current().Start(*clip, Heard(), loop);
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
