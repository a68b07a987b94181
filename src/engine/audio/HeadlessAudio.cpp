/*
 * Start records a clip's length and a play head at 0, and Tick moves the heads on and removes
 * voices that finish. Being in voices_ is what makes a voice active, so stopped and ended voices
 * look the same as unknown ones.
 */
#include "engine/audio/HeadlessAudio.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioSystem::Voice HeadlessAudio::Start(const AudioClip& clip, float volume, bool loop) {
    if (!clip.IsPlayable()) return 0;
    Voice id = NextVoiceId();
    // The cast avoids integer division: 66150 frames at 44100 per second give 1.5 seconds.
    // IsPlayable has already ruled out a zero rate and an empty clip, so the length is above 0.
    voices_[id] = {double(clip.Frames()) / clip.sampleRate, 0.0, std::clamp(volume, 0.0f, 1.0f),
                   loop, false};
    return id;
}

void HeadlessAudio::Stop(Voice voice) {
    voices_.erase(voice);
}

void HeadlessAudio::SetPaused(Voice voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void HeadlessAudio::SetVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool HeadlessAudio::IsActive(Voice voice) const {
    return voices_.count(voice) != 0;
}

double HeadlessAudio::Position(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

float HeadlessAudio::VolumeOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

void HeadlessAudio::Tick(float dt) {
    if (dt <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        State& s = it->second;
        if (!s.paused) s.position += dt;
        if (s.position >= s.length) {
            if (!s.loop) {
                it = voices_.erase(it);
                continue;
            }
            // Keeps the overshoot: a 1.5 second loop reaching 1.52 goes on from 0.02. A dt longer
            // than the clip also lands inside it.
            s.position = std::fmod(s.position, s.length);
        }
        ++it;
    }
}

}  // namespace eng
