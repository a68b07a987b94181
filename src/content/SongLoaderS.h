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
// Main thread only.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace content {

class SongLoaderS : public eng::Component {
public:
    // The clips to ready, in playlist order: clip i is SongSynth's song i. Replaces what
    // was prepared before. Called by the content.
    static void Prepare(std::vector<std::shared_ptr<eng::AudioClip>> songs);
    // Song `index` ready now: its clip gets the song's stream and length.
    static void MakeReady(int index);
    static void MakeAllReady();
    static bool IsReady(int index);
    static int SongCount();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace content
