#include "content/SongLoaderS.h"

#include <chrono>
#include <future>
#include <string>

#include "content/audio/SongSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/scene/Object.h"
#include "game/GameS.h"

namespace content {
namespace {

struct Song {
    std::shared_ptr<eng::AudioClip> clip;
    std::future<eng::AudioClip> job;  // a background render, while one runs
};

std::vector<Song>& Songs() {
    static std::vector<Song> songs;
    return songs;
}

void Fill(Song& song, eng::AudioClip&& rendered) {
    song.clip->sampleRate = rendered.sampleRate;
    song.clip->channels = rendered.channels;
    song.clip->samples = std::move(rendered.samples);
    if (song.clip->samples.empty())
        eng::Log::Write("SongLoader: \"" + song.clip->name + "\" rendered no samples");
}

// The simulated play head of headless runs: songs are made when wanted, in scene time.
bool SimulatedAudio() {
    return std::string(eng::AudioSystem::Current().Name()) == "headless";
}

// Without threads a song renders on the main thread when the music first wants it
// (the menu's song at start-up, before the first touch can unlock the sound).
bool RenderWhenWanted() {
    return SimulatedAudio() || !eng::kThreadsAvailable;
}

int IndexOf(const eng::AudioClip* clip) {
    auto& songs = Songs();
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].clip.get() == clip) return int(i);
    return -1;
}

}  // namespace

void SongLoaderS::Prepare(std::vector<std::shared_ptr<eng::AudioClip>> clips) {
    auto& songs = Songs();
    for (Song& s : songs)
        if (s.job.valid()) s.job.wait();
    songs.clear();
    for (auto& clip : clips) songs.push_back({std::move(clip), {}});
}

void SongLoaderS::RenderInBackground() {
    auto& songs = Songs();
    for (size_t i = 0; i < songs.size(); ++i) {
        Song& s = songs[i];
        if (s.job.valid() || !s.clip->samples.empty()) continue;
        const int index = int(i);
        // Without threads the render is deferred: PublishFinished runs it, between frames.
        const auto policy = eng::kThreadsAvailable ? std::launch::async : std::launch::deferred;
        s.job = std::async(policy, [index] { return SongSynth::Render(index); });
    }
}

int SongLoaderS::PublishFinished() {
    int n = 0;
    for (Song& s : Songs()) {
        if (!s.job.valid() ||
            s.job.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
            continue;
        Fill(s, s.job.get());
        ++n;
    }
    return n;
}

void SongLoaderS::MakeReady(int index) {
    auto& songs = Songs();
    if (index < 0 || index >= int(songs.size())) return;
    Song& s = songs[size_t(index)];
    if (s.job.valid())
        Fill(s, s.job.get());
    else if (s.clip->samples.empty())
        Fill(s, SongSynth::Render(index));
}

void SongLoaderS::MakeAllReady() {
    for (int i = 0; i < SongCount(); ++i) MakeReady(i);
}

bool SongLoaderS::IsReady(int index) {
    auto& songs = Songs();
    return index >= 0 && index < int(songs.size()) && !songs[size_t(index)].clip->samples.empty();
}

int SongLoaderS::SongCount() {
    return int(Songs().size());
}

void SongLoaderS::Start() {
    if (!RenderWhenWanted()) RenderInBackground();
}

void SongLoaderS::Update() {
    auto* source = GetComponent<eng::AudioSource>();
    const int wanted = source ? IndexOf(source->clip) : -1;
    const bool waiting = wanted >= 0 && !IsReady(wanted);
    PublishFinished();
    if (!waiting) return;
    if (RenderWhenWanted()) MakeReady(wanted);
    GameS* game = GameS::Instance();
    // The music stands still while the game does; it picks up again by itself.
    if (IsReady(wanted) && !source->IsPlaying() && !(game && game->IsPaused)) source->Play();
}

}  // namespace content
