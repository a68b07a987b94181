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
    // Whether the game is paused now (the scene gives the game controller's test);
    // null: never paused.
    bool (*GamePaused)() = nullptr;

    // The volume of the object's audio source, 0..1: the music volume of the game.
    float Volume() const;
    void SetVolume(float volume);
    void Pause();
    void Resume();
    void TEST_Stop();

    // Index of the song chosen last, and whether the source is playing.
    int LastSongNumber() const { return _lastSongNumber; }
    bool IsPlaying() const;
    // Index in Songs of the clip the source holds now, or -1 (none yet, empty list).
    int CurrentSongNumber() const;

protected:
    void Start() override;
    void Update() override;

private:
    void PlayNextSong();
    // The object's audio source: the one taken on the first frame, else the object's own
    // (null when it has none). EnsureSource adds one to an object that has none.
    eng::AudioSource* Source() const;
    eng::AudioSource& EnsureSource();

    eng::Ref<eng::AudioSource> _audioSource;
    int _lastSongNumber = 0;
    // The song last chosen is not ready yet (its samples are still being made).
    bool _songPending = false;
};
