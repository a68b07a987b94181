/*
 * Each source holds at most one voice id of the current AudioSystem and combines its own volume
 * with the shared mute flag into the level that voice gets. Constructor and destructor keep the
 * list of live sources that SetMuted walks. A sound that ends by itself leaves its id in voice_,
 * so pausing and the queries go through Alive, which asks the system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/core/Context.h"

namespace eng {

namespace {

// Every live source of the current game, so that muting reaches the sounds already
// playing, and whether the game's sounds are muted.
struct GameSources {
    std::vector<AudioSource*> sources;
    bool muted = false;
};

GameSources& State() {
    return Context::Current().Get<GameSources>();
}

std::vector<AudioSource*>& Sources() {
    return State().sources;
}

}  // namespace

AudioSource::AudioSource() {
    Sources().push_back(this);
}

AudioSource::~AudioSource() {
    // If OnDestroy has already stopped the sound, voice_ is 0 and this does nothing more.
    Stop();
    std::erase(Sources(), this);
}

void AudioSource::SetMuted(bool muted) {
    if (muted == State().muted) return;
    // Stored before the loop because Heard reads it: a source at volume 0.5 is sent 0 on muting
    // and 0.5 again on unmuting.
    State().muted = muted;
    for (AudioSource* source : Sources())
        if (source->voice_) AudioSystem::Current().SetVolume(source->voice_, source->Heard());
}

bool AudioSource::Muted() {
    return State().muted;
}

float AudioSource::Heard() const {
    return Muted() ? 0.0f : volume_;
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
    // Runs before the clip check, so Play without a ready clip still ends the old sound. It also
    // clears paused_, which would otherwise make the new sound count as paused.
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
