#include "content/SongLoaderS.h"

#include <string>

#include "content/audio/SongSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "game/GameS.h"

namespace content {
namespace {

std::vector<std::shared_ptr<eng::AudioClip>>& Songs() {
    static std::vector<std::shared_ptr<eng::AudioClip>> songs;
    return songs;
}

// The simulated play head of headless runs: songs are made ready when wanted, in scene time.
bool SimulatedAudio() {
    return std::string(eng::AudioSystem::Current().Name()) == "headless";
}

int IndexOf(const eng::AudioClip* clip) {
    auto& songs = Songs();
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].get() == clip) return int(i);
    return -1;
}

}  // namespace

void SongLoaderS::Prepare(std::vector<std::shared_ptr<eng::AudioClip>> clips) {
    Songs() = std::move(clips);
}

void SongLoaderS::MakeReady(int index) {
    auto& songs = Songs();
    if (index < 0 || index >= int(songs.size()) || IsReady(index)) return;
    eng::AudioClip& clip = *songs[size_t(index)];
    clip.sampleRate = SongSynth::SAMPLE_RATE;
    clip.channels = SongSynth::CHANNELS;
    clip.streamFrames = SongSynth::PlannedFrames(index);
    clip.stream = [index] { return SongSynth::Stream(index); };
    if (!clip.IsStreamed())
        eng::Log::Warn("SongLoader: \"" + clip.name + "\" has no samples to play");
}

void SongLoaderS::MakeAllReady() {
    for (int i = 0; i < SongCount(); ++i) MakeReady(i);
}

bool SongLoaderS::IsReady(int index) {
    auto& songs = Songs();
    return index >= 0 && index < int(songs.size()) && songs[size_t(index)]->IsPlayable();
}

int SongLoaderS::SongCount() {
    return int(Songs().size());
}

void SongLoaderS::Start() {
    if (!SimulatedAudio()) MakeAllReady();
}

void SongLoaderS::Update() {
    auto* source = GetComponent<eng::AudioSource>();
    const int wanted = source ? IndexOf(source->clip) : -1;
    if (wanted < 0 || IsReady(wanted)) return;
    MakeReady(wanted);
    GameS* game = GameS::Instance();
    // The music stands still while the game does; it picks up again by itself.
    if (IsReady(wanted) && !source->IsPlaying() && !(game && game->IsPaused)) source->Play();
}

}  // namespace content
