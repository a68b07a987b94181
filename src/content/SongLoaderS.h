#pragma once
// Makes the synthesised songs ready without slowing the start of the game.
//
// A song takes a fifth of a second or more to render, and the playlist has four, so the
// content makes the song clips empty (format and name only) and this loader fills them:
//
//   - With a real audio device, every song renders on its own background thread from
//     the loader's first frame on; the first frame does not wait. Finished songs are
//     moved into their clips on the main thread, between frames, while they are not
//     playing (an empty clip never plays), so no sound ever reads a clip being written.
//   - With the simulated audio of headless runs, a song is rendered at the moment the
//     music first wants it, inside that frame. Which song plays when then depends only
//     on the scene clock, so a seeded headless run replays exactly.
//
// The music player waits for a chosen song that is not ready yet (it retries the same
// song rather than drawing a new one); when the loader fills the song the music source
// holds, it starts it. Put the loader on the music object before MusicS, so that its
// per-frame step runs first.
//
// Main thread only, except the renders themselves.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace content {

class SongLoaderS : public eng::Component {
public:
    // The clips to fill, in playlist order: clip i is SongSynth's song i. Replaces what
    // was prepared before (songs already rendering finish first). Called by the content.
    static void Prepare(std::vector<std::shared_ptr<eng::AudioClip>> songs);
    // Starts a background render for every song that is neither ready nor rendering.
    static void RenderInBackground();
    // Moves finished background renders into their clips; returns how many.
    static int PublishFinished();
    // Song `index` ready now: waits for its background render, or renders it here.
    static void MakeReady(int index);
    static void MakeAllReady();
    static bool IsReady(int index);
    static int SongCount();

    // When songs become ready decides when the music can start them, so a recorded or
    // replayed run sees and sets those moments. The observer hears of every song the
    // loader's per-frame step filled, in playlist order. With a schedule set, that step
    // fills exactly the songs the schedule returns at that moment (rendering them if need
    // be) and nothing of its own accord. Empty functions: neither.
    static void SetReadyObserver(std::function<void(int index)> observer);
    static void SetReadySchedule(std::function<std::vector<int>()> schedule);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace content
