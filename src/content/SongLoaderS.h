#pragma once
// Makes the synthesised songs playable without holding them in memory.
//
// A song is a streamed clip: SongSynth makes it block by block while it plays, so no song
// is rendered ahead and none is kept (each would take some 10 MB). The content makes the
// song clips bare (name and format only); this loader gives each its stream and length:
//
//   - With a real audio device, every song is made ready on the loader's first frame, at
//     no cost (nothing is rendered then), so the first song starts at once.
//   - With the simulated audio of headless runs, a song is made ready at the moment the
//     music first wants it, inside that frame. Which song plays when then depends only on
//     the scene clock, so a seeded headless run replays exactly.
//
// The music player waits for a chosen song that is not ready yet (it retries the same
// song rather than drawing a new one); when the loader readies the song the music source
// holds, it starts it. Put the loader on the music object before MusicS, so that its
// per-frame step runs first.
//
// On the game's thread; each game (context) readies clips of its own.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace content {

class SongLoaderS : public eng::Component {
public:
    // The current game's song clips, in playlist order (clip i is SongSynth's song i):
    // what Prepare gave, else the game's own bare copies of the content's songs, made
    // on first use. The music plays these.
    static const std::vector<std::shared_ptr<eng::AudioClip>>& GameClips();
    // The current game's clips from now on (a test's own); empty: the game's own copies
    // of the content's songs again.
    static void Prepare(std::vector<std::shared_ptr<eng::AudioClip>> songs);
    // Song `index` ready now: its clip gets the song's stream and length.
    static void MakeReady(int index);
    static void MakeAllReady();
    static bool IsReady(int index);
    static int SongCount();

    // When songs become ready decides when the music can start them, and a device and
    // the simulated audio ready them at different moments, so a recorded or replayed run
    // sees and sets those moments. The observer hears of every song the loader's
    // first-frame or per-frame step readied, in playlist order. With a schedule set,
    // those steps ready exactly the songs the schedule returns at that moment and
    // nothing of their own accord. Empty functions: neither.
    static void SetReadyObserver(std::function<void(int index)> observer);
    static void SetReadySchedule(std::function<std::vector<int>()> schedule);

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr int kAllSongs = -2;
    // Readies what is due now: every song (kAllSongs, the first frame with a device),
    // the song `wanted` (>= 0), or what a schedule says; tells the observer.
    static void ReadyNow(int wanted);
};

}  // namespace content
