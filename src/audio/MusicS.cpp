#include "audio/MusicS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"

eng::AudioSource* MusicS::Source() const {
    if (eng::AudioSource* s = _audioSource.get()) return s;
    return GetComponent<eng::AudioSource>();
}

eng::AudioSource& MusicS::EnsureSource() {
    if (eng::AudioSource* s = Source()) return *s;
    // The music object is meant to carry its own source; one made here keeps the
    // volume that the game controller sets before the first song.
    return *GetObject().AddComponent<eng::AudioSource>();
}

float MusicS::Volume() const {
    eng::AudioSource* s = Source();
    return s ? s->Volume() : 1.0f;
}

void MusicS::SetVolume(float volume) {
    EnsureSource().SetVolume(volume);
}

void MusicS::Pause() {
    if (eng::AudioSource* s = Source()) s->Pause();
}

void MusicS::Resume() {
    if (eng::AudioSource* s = Source()) s->UnPause();
}

void MusicS::TEST_Stop() {
    if (eng::AudioSource* s = Source()) s->Stop();
}

bool MusicS::IsPlaying() const {
    eng::AudioSource* s = Source();
    return s && s->IsPlaying();
}

int MusicS::CurrentSongNumber() const {
    eng::AudioSource* s = Source();
    if (!s || !s->clip) return -1;
    for (size_t i = 0; i < Songs.size(); ++i)
        if (Songs[i] == s->clip) return int(i);
    return -1;
}

void MusicS::Start() {
    _audioSource = &EnsureSource();
    PlayNextSong();
}

void MusicS::Update() {
    eng::AudioSource* s = Source();
    if (!s) return eng::Log::Unwired("MusicS", "AudioSource");
    if (s->IsPlaying()) {
        _songPending = false;  // also when someone else started the waiting song
        return;
    }
    if (GamePaused && GamePaused()) return;
    // The chosen song was still being rendered: try it again rather than draw anew, so
    // that waiting for a song takes no draws from the game's random source.
    if (_songPending) {
        s->Play();
        _songPending = !s->IsPlaying();
        return;
    }
    PlayNextSong();
}

void MusicS::PlayNextSong() {
    eng::AudioSource& source = EnsureSource();
    const int n = int(Songs.size());
    const eng::AudioClip* chosen = nullptr;
    if (n == 1) {
        // No other song to change to: the only one plays again.
        chosen = Songs[0];
        _lastSongNumber = 0;
    } else if (n > 1) {
        const float w = 100.0f / float(n);
        for (bool found = false; !found;) {
            const int r = eng::Random::Range(0, 100);
            int match = -1;
            for (int i = 0; i < n; ++i)
                if (w * float(i) <= float(r) && float(r) < w * float(i + 1)) {
                    match = i;
                    break;
                }
            if (match < 0) break;                    // no slice holds r: no song this time
            if (match == _lastSongNumber) continue;  // never the same song twice in a row
            chosen = Songs[size_t(match)];
            _lastSongNumber = match;
            found = true;
        }
    }
    source.clip = chosen;
    source.Play();
    _songPending = chosen && !source.IsPlaying();
}
