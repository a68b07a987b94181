#pragma once
// The audio playback system that audio sources talk to.
//
// One system is current in the process. A source asks it to start a clip and gets
// a voice id back; with that id it stops, pauses, resumes, changes the volume of
// and queries its sound. Two backends implement it: SDL's audio (SdlAudio, a real
// device) and headless (HeadlessAudio, a simulated play head). Until one is
// installed, a process-wide headless system serves, so sources always work.
//
// The application advances the current system once per frame with Tick(dt) (in
// step 1 of the frame, before any component asks whether its sound still plays):
// the headless clock moves its play heads on by dt, the SDL backend collects the
// channels that finished meanwhile.
//
// Main thread only. Voice ids are unique for the whole process (never 0), so an id
// from a system that has since been replaced is merely unknown to the new one.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioSystem {
public:
    using Voice = uint64_t;  // 0: no voice

    virtual ~AudioSystem() = default;

    // Starts `clip` from its beginning at `volume` (0..1), looping when asked.
    // Returns 0 when it cannot play (a clip with no samples or a bad format, no
    // free channel); the clip must outlive the voice.
    virtual Voice Start(const AudioClip& clip, float volume, bool loop) = 0;
    // Ends the voice at once. Unknown or ended voices: nothing happens.
    virtual void Stop(Voice voice) = 0;
    // Pauses (the play head stays) or resumes the voice.
    virtual void SetPaused(Voice voice, bool paused) = 0;
    // Changes the volume of a sounding voice, 0..1.
    virtual void SetVolume(Voice voice, float volume) = 0;
    // True while the voice has not ended and was not stopped (paused counts).
    virtual bool IsActive(Voice voice) const = 0;
    // The play head of the voice in seconds from the clip's start; 0 when unknown.
    virtual double Position(Voice voice) const = 0;
    // Advances by one frame of `dt` seconds.
    virtual void Tick(float dt) = 0;
    // "sdl", "sdl-dummy" or "headless", for log lines and tests.
    virtual const char* Name() const = 0;

    // The current system (the installed one, else the process-wide headless one).
    static AudioSystem& Current();
    // Makes `system` current and destroys the previous installed one (its sounds
    // end). Null goes back to the process-wide headless system.
    static void Install(std::unique_ptr<AudioSystem> system);

protected:
    static Voice NextVoiceId();
};

}  // namespace eng
