#pragma once
// A real audio device heard as it is, with the game's view of it kept on the scene clock.
//
// A device's play heads move with the wall clock of its own audio thread, so when a
// sound "has ended" would depend on how fast a machine ran, and the game acts on that
// moment (the music draws its next song). This system plays every sound on the device
// but answers IsActive and Position from a simulated play head that advances only by
// the frame times (HeadlessAudio's rules), so a run with a window behaves exactly as a
// headless run of the same frames and replays exactly. When the simulated head ends a
// voice, the device's voice is stopped too (at most a few milliseconds of its tail).
//
// Name() is the device's, so code that asks whether sound is real still can.

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"

namespace eng {

class ClockedAudio : public AudioSystem {
public:
    explicit ClockedAudio(std::unique_ptr<AudioSystem> device) : device_(std::move(device)) {}
    ~ClockedAudio() override;

    Voice Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsActive(Voice voice) const override { return clock_.IsActive(voice); }
    double Position(Voice voice) const override { return clock_.Position(voice); }
    void Tick(float dt) override;
    const char* Name() const override { return device_->Name(); }

private:
    std::unique_ptr<AudioSystem> device_;
    HeadlessAudio clock_;
    // The device's voice for each of ours (0 when the device could not play it).
    std::unordered_map<Voice, Voice> heard_;
};

}  // namespace eng
