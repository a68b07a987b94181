#pragma once
// The null audio device: no device, a simulated play head per voice. It is the audio of a
// headless run, what AudioSystem::Current() answers before a system is installed, and the
// clock ClockedAudio keeps a real device's voices on.
//
// Each Tick(dt) moves the play head of every voice that is not paused on by dt
// seconds; a voice that does not loop ends on the tick that takes its play head to
// or past the clip's length, so "when the clip has ended" happens in tests and
// scripted runs exactly as the frame times say. Voices keep their volume, which
// VolumeOf reports for tests. Nothing is mixed.

#include <unordered_map>

#include "engine/audio/AudioSystem.h"

namespace eng {

class HeadlessAudio : public AudioSystem {
public:
    Voice Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsActive(Voice voice) const override;
    double Position(Voice voice) const override;
    void Tick(float dt) override;
    const char* Name() const override { return "headless"; }

    // The volume of a voice, 0..1, or -1 when it is unknown or ended.
    float VolumeOf(Voice voice) const;
    // Voices that have not ended (paused ones included).
    int ActiveVoices() const { return int(voices_.size()); }

private:
    struct State {
        double length = 0;  // seconds
        double position = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    std::unordered_map<Voice, State> voices_;
};

}  // namespace eng
