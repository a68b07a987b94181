#pragma once
// An audio source: the component that plays one clip at a time on its object.
//
//     auto* source = object->AddComponent<eng::AudioSource>();
//     source->clip = &someClip;
//     source->SetVolume(0.5f);
//     source->Play();
//
// Play starts the clip from its beginning (cutting off what the source played);
// a source with no clip, or with a clip that has neither samples nor a stream yet
// (not ready), plays nothing. The volume is applied when a sound starts and whenever it is
// changed, so each source keeps its own. IsPlaying is true while the sound is
// audible: false when paused, stopped, ended or never started. The sound ends
// with the source (its object destroyed).
//
// The source talks to AudioSystem::Current(); the play head advances when the
// application ticks that system once per frame.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    // The clip that Play starts; not owned, must outlive the sound. Changing it does
    // not change a sound that already plays.
    const AudioClip* clip = nullptr;
    // Starts again from the beginning when the clip ends.
    bool loop = false;

    AudioSource();
    ~AudioSource() override;

    // Volume, 0..1 (clamped); 1 by default. Muting leaves it as it is.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // Starts `clip` from its beginning; nothing when there is no ready clip.
    void Play();
    // Ends the sound; the play head goes back to 0.
    void Stop();
    // Holds the sound where it is; UnPause goes on from there.
    void Pause();
    void UnPause();

    bool IsPlaying() const;
    bool IsPaused() const;
    // Play head in seconds from the clip's start; 0 when nothing plays.
    float Time() const;

    // Every source in the process plays silently while muted (the mute key), the sounds
    // already playing included, and at its own volume again once unmuted.
    static void SetMuted(bool muted);
    static bool Muted();

    // A clip that can be played: samples or a stream, a valid rate and channel count.
    static bool IsReady(const AudioClip* clip);

protected:
    void OnDestroy() override;

private:
    bool Alive() const;
    // The volume the sound is played at: 0 while muted.
    float Heard() const;

    AudioSystem::Voice voice_ = 0;
    float volume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace eng
