/*
 * Every playable sound runs twice, on the simulated clock and on the device. Callers get the
 * clock's voice id, and heard_ translates it for each call passed on to the device. The clock
 * alone decides when a voice ends; Tick then brings the device into line.
 */
#include "engine/audio/ClockedAudio.h"

namespace eng {

ClockedAudio::~ClockedAudio() {
    for (const auto& [voice, heard] : heard_)
        if (heard) device_->Stop(heard);
}

AudioSystem::Voice ClockedAudio::Start(const AudioClip& clip, float volume, bool loop) {
    const Voice voice = clock_.Start(clip, volume, loop);
    // A device with no free channel stays silent; the game's view is the same.
    if (voice) heard_[voice] = device_->Start(clip, volume, loop);
    return voice;
}

void ClockedAudio::Stop(Voice voice) {
    clock_.Stop(voice);
    if (auto it = heard_.find(voice); it != heard_.end()) {
        if (it->second) device_->Stop(it->second);
        heard_.erase(it);
    }
}

void ClockedAudio::SetPaused(Voice voice, bool paused) {
    clock_.SetPaused(voice, paused);
    if (auto it = heard_.find(voice); it != heard_.end() && it->second)
        device_->SetPaused(it->second, paused);
}

void ClockedAudio::SetVolume(Voice voice, float volume) {
    clock_.SetVolume(voice, volume);
    if (auto it = heard_.find(voice); it != heard_.end() && it->second)
        device_->SetVolume(it->second, volume);
}

void ClockedAudio::Tick(float dt) {
    device_->Tick(dt);
    clock_.Tick(dt);
    // This sweep follows the clock's tick so that a voice ending in this frame is silenced at
    // once: a 1 second sound at 0.99 ends with a dt of 0.02.
    for (auto it = heard_.begin(); it != heard_.end();) {
        if (clock_.IsActive(it->first)) {
            ++it;
            continue;
        }
        if (it->second) device_->Stop(it->second);
        it = heard_.erase(it);
    }
}

}  // namespace eng
