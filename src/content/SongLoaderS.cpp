#include "content/SongLoaderS.h"

#include <string>

#include "content/Content.h"
#include "content/audio/SongSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "game/GameS.h"

namespace content {
namespace {

// The current game's song clips. Readying a song writes its clip, so each game has
// clips of its own: a game run after (or beside) another in the process starts with bare
// songs as the first one did, and replays alike.
struct GameSongs {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    bool given = false;  // Prepare gave them (else: copies of the content's, made on first use)
};

std::vector<std::shared_ptr<eng::AudioClip>>& Songs() {
    GameSongs& songs = eng::Context::Current().Get<GameSongs>();
    if (!songs.given && songs.clips.empty()) {
        songs.given = true;
        for (const auto& bare : Get().Songs)
            songs.clips.push_back(std::make_shared<eng::AudioClip>(*bare));
    }
    return songs.clips;
}

// The simulated play head of headless runs: songs are made ready when wanted, in scene time.
bool SimulatedAudio() {
    return std::string(eng::AudioSystem::Current().Name()) == "headless";
}

struct ReadyHooks {
    std::function<void(int)> observer;
    std::function<std::vector<int>()> schedule;
};

// The current game's hooks.
ReadyHooks& Hooks() {
    return eng::Context::Current().Get<ReadyHooks>();
}

int IndexOf(const eng::AudioClip* clip) {
    auto& songs = Songs();
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].get() == clip) return int(i);
    return -1;
}

}  // namespace

void SongLoaderS::Prepare(std::vector<std::shared_ptr<eng::AudioClip>> clips) {
    GameSongs& songs = eng::Context::Current().Get<GameSongs>();
    songs.given = !clips.empty();
    songs.clips = std::move(clips);
}

const std::vector<std::shared_ptr<eng::AudioClip>>& SongLoaderS::GameClips() {
    return Songs();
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

void SongLoaderS::SetReadyObserver(std::function<void(int index)> observer) {
    Hooks().observer = std::move(observer);
}

void SongLoaderS::SetReadySchedule(std::function<std::vector<int>()> schedule) {
    Hooks().schedule = std::move(schedule);
}

void SongLoaderS::ReadyNow(int wanted) {
    const ReadyHooks& hooks = Hooks();
    std::vector<bool> before;
    if (hooks.observer)
        for (int i = 0; i < SongCount(); ++i) before.push_back(IsReady(i));
    if (hooks.schedule) {
        for (int index : hooks.schedule()) MakeReady(index);
    } else if (wanted == kAllSongs) {
        if (!SimulatedAudio()) MakeAllReady();
    } else if (wanted >= 0) {
        MakeReady(wanted);
    }
    if (hooks.observer)
        for (int i = 0; i < SongCount(); ++i)
            if (!before[size_t(i)] && IsReady(i)) hooks.observer(i);
}

void SongLoaderS::Start() {
    ReadyNow(kAllSongs);
}

void SongLoaderS::Update() {
    auto* source = GetComponent<eng::AudioSource>();
    const int wanted = source ? IndexOf(source->clip) : -1;
    const bool waiting = wanted >= 0 && !IsReady(wanted);
    ReadyNow(waiting ? wanted : -1);
    if (!waiting) return;
    GameS* game = GameS::Instance();
    // The music stands still while the game does; it picks up again by itself.
    if (IsReady(wanted) && !source->IsPlaying() && !(game && game->IsPaused)) source->Play();
}

}  // namespace content
