#pragma once
// Background music: plays the playlist in random order, never the same song twice
// in a row, and moves on by itself when a song ends (not while the game is
// paused). A single song plays again; an empty list plays nothing.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class AudioSource;
}

class MusicS : public eng::Component {
public:
    std::vector<const eng::AudioClip*> Songs;

    // The volume of the object's audio source, 0..1: the music volume of the game.
    float Volume() const;
    void SetVolume(float volume);
    void Pause();
    void Resume();
    void TEST_Stop();

    // Index of the song chosen last, and whether the source is playing.
    int LastSongNumber() const { return _lastSongNumber; }
    bool IsPlaying() const;

protected:
    void Start() override;
    void Update() override;

private:
    void PlayNextSong();
    eng::AudioSource* Source() const;

    eng::Ref<eng::AudioSource> _audioSource;
    int _lastSongNumber = 0;
};
