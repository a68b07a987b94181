#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace eng {
namespace {

// Raised by the mixer's finished callback (audio thread), lowered on the main thread
// just before a channel starts a new chunk.
std::array<std::atomic<bool>, SdlAudio::kChannels> channelDone;

void SDLCALL OnChannelFinished(int channel) {
    if (channel >= 0 && channel < SdlAudio::kChannels)
        channelDone[size_t(channel)].store(true, std::memory_order_release);
}

bool OpenMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(SdlAudio::kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int MixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool Playable(const AudioClip& clip) {
    return !clip.samples.empty() && clip.sampleRate > 0 && clip.channels > 0 &&
           clip.channels <= 2 && clip.samples.size() % size_t(clip.channels) == 0;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    std::string error;
    bool dummy = false;
    if (!OpenMixer(error)) {
        // No sound card: SDL starts but the mixer cannot open a device. The dummy
        // driver plays to nowhere in real time, so sounds still end when they should.
        std::string dummyError;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenMixer(dummyError)) {
            Log::Write("audio: no sound device (" + error + "; dummy driver: " + dummyError +
                       "); sounds are timed without a device");
            return nullptr;
        }
        Log::Write("audio: no sound device (" + error + "); playing on the silent dummy driver");
        dummy = true;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    for (auto& done : channelDone) done.store(false);
    Mix_ChannelFinished(OnChannelFinished);
    return std::unique_ptr<SdlAudio>(new SdlAudio(dummy, frequency, format, channels));
}

SdlAudio::SdlAudio(bool dummy, int frequency, uint16_t format, int channels)
    : dummy_(dummy),
      frequency_(frequency),
      format_(format),
      deviceChannels_(channels),
      channels_(kChannels) {}

SdlAudio::~SdlAudio() {
    for (auto& [clip, job] : jobs_) job.pcm.wait();
    jobs_.clear();
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    // Quick-loaded chunks do not own their buffers; the cache frees those.
    for (auto& [clip, converted] : cache_) Mix_FreeChunk(converted.chunk);
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Origin::Matches(const AudioClip& clip) const {
    return data == clip.samples.data() && size == clip.samples.size() &&
           sampleRate == clip.sampleRate && channels == clip.channels;
}

SdlAudio::Origin SdlAudio::Origin::Of(const AudioClip& clip) {
    return {clip.samples.data(), clip.samples.size(), clip.sampleRate, clip.channels};
}

std::vector<uint8_t> SdlAudio::ConvertSamples(const int16_t* samples, size_t count, int sampleRate,
                                              int channels, Format device, std::string& error) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(channels), sampleRate, device.format,
                          Uint8(device.channels), device.frequency) < 0) {
        error = SDL_GetError();
        return {};
    }
    const size_t bytes = count * sizeof(int16_t);
    std::vector<uint8_t> work(bytes * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), samples, bytes);
    size_t converted = bytes;
    if (cvt.needed) {
        cvt.buf = work.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
            return {};
        }
        converted = size_t(cvt.len_cvt);
    }
    // Whole device frames only, in a buffer of exactly that size.
    const size_t frame = size_t(SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels);
    converted -= converted % std::max<size_t>(frame, 1);
    if (converted == 0) error = "no samples after conversion";
    return std::vector<uint8_t>(work.begin(), work.begin() + std::ptrdiff_t(converted));
}

Mix_Chunk* SdlAudio::Cached(const AudioClip& clip) {
    auto it = cache_.find(&clip);
    if (it == cache_.end()) return nullptr;
    if (it->second.origin.Matches(clip)) return it->second.chunk;
    // The clip's samples were replaced: no channel may keep playing the old buffer.
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[size_t(ch)].chunk == it->second.chunk) Release(ch);
    Mix_FreeChunk(it->second.chunk);
    cache_.erase(it);
    return nullptr;
}

Mix_Chunk* SdlAudio::Publish(const AudioClip& clip, Origin origin, std::vector<uint8_t> pcm) {
    if (pcm.empty()) return nullptr;
    Converted c{origin, std::move(pcm), nullptr};
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
    if (!c.chunk) {
        Log::Write("audio: cannot load the clip '" + clip.name + "' (" + Mix_GetError() + ")");
        return nullptr;
    }
    Cached(clip);  // drops an outdated entry
    return cache_.insert_or_assign(&clip, std::move(c)).first->second.chunk;
}

void SdlAudio::StartConversion(const AudioClip& clip) {
    auto it = jobs_.find(&clip);
    if (it != jobs_.end() && it->second.origin.Matches(clip)) return;
    if (it != jobs_.end()) {
        it->second.pcm.wait();
        jobs_.erase(it);
    }
    // The thread works on its own copy, so the clip may change meanwhile.
    auto copy = std::make_shared<std::vector<int16_t>>(clip.samples);
    const int rate = clip.sampleRate, channels = clip.channels;
    const Format device = DeviceFormat();
    // Without threads the conversion is deferred: it runs when collected, between frames.
    const auto policy = kThreadsAvailable ? std::launch::async : std::launch::deferred;
    Job job{Origin::Of(clip), std::async(policy, [copy, rate, channels, device] {
                std::string error;
                return ConvertSamples(copy->data(), copy->size(), rate, channels, device, error);
            })};
    jobs_.emplace(&clip, std::move(job));
}

void SdlAudio::CollectConversions() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        Job& job = it->second;
        if (job.pcm.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
            ++it;
            continue;
        }
        const AudioClip& clip = *it->first;
        std::vector<uint8_t> pcm = job.pcm.get();
        const bool current = job.origin.Matches(clip);
        if (pcm.empty())
            Log::Write("audio: cannot convert the clip '" + clip.name + "'");
        else if (current)
            Publish(clip, job.origin, std::move(pcm));
        it = jobs_.erase(it);
    }
    // Waiting voices start once their clip is ready; those whose conversion failed end.
    std::vector<Waiting> still;
    for (const Waiting& w : waiting_) {
        if (Mix_Chunk* chunk = Cached(*w.clip))
            PlayChunk(chunk, *w.clip, w.volume, w.loop, w.paused, w.voice);
        else if (jobs_.count(w.clip))
            still.push_back(w);
    }
    waiting_ = std::move(still);
}

AudioSystem::Voice SdlAudio::Start(const AudioClip& clip, float volume, bool loop) {
    if (!Playable(clip)) return 0;
    FreeEnded();
    if (Mix_Chunk* chunk = Cached(clip)) return PlayChunk(chunk, clip, volume, loop, false, 0);
    if (clip.Length() > kBackgroundSeconds) {
        StartConversion(clip);
        const Voice id = NextVoiceId();
        waiting_.push_back({id, &clip, volume, loop, false});
        return id;
    }
    std::string error;
    std::vector<uint8_t> pcm =
        ConvertSamples(clip.samples.data(), clip.samples.size(), clip.sampleRate, clip.channels,
                       DeviceFormat(), error);
    if (pcm.empty()) {
        Log::Write("audio: cannot convert the clip '" + clip.name + "' (" + error + ")");
        return 0;
    }
    Mix_Chunk* chunk = Publish(clip, Origin::Of(clip), std::move(pcm));
    return chunk ? PlayChunk(chunk, clip, volume, loop, false, 0) : 0;
}

AudioSystem::Voice SdlAudio::PlayChunk(Mix_Chunk* chunk, const AudioClip& clip, float volume,
                                       bool loop, bool paused, Voice id) {
    int channel = -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[size_t(ch)].voice == 0) {
            channel = ch;
            break;
        }
    if (channel < 0) {
        if (!warnedFull_)
            Log::Write("audio: all " + std::to_string(kChannels) +
                       " channels are busy; a sound is skipped");
        warnedFull_ = true;
        return 0;
    }
    // Lowered before the chunk starts, so that an end reported from now on is its own.
    channelDone[size_t(channel)].store(false, std::memory_order_release);
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Write(std::string("audio: cannot play the clip '") + clip.name + "' (" +
                   Mix_GetError() + ")");
        return 0;
    }
    if (paused) Mix_Pause(channel);
    if (id == 0) id = NextVoiceId();
    channels_[size_t(channel)] = {id,   chunk, 0.0, double(clip.Frames()) / clip.sampleRate,
                                  loop, paused};
    voiceChannel_[id] = channel;
    return id;
}

int SdlAudio::ChannelOf(Voice voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

bool SdlAudio::IsWaiting(Voice voice) const {
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [voice](const Waiting& w) { return w.voice == voice; });
}

void SdlAudio::Release(int channel) {
    Channel& c = channels_[size_t(channel)];
    if (c.voice == 0) return;
    Mix_HaltChannel(channel);
    voiceChannel_.erase(c.voice);
    c = Channel{};
}

void SdlAudio::Stop(Voice voice) {
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    if (int ch = ChannelOf(voice); ch >= 0) Release(ch);
}

void SdlAudio::SetPaused(Voice voice, bool paused) {
    for (Waiting& w : waiting_)
        if (w.voice == voice) w.paused = paused;
    const int ch = ChannelOf(voice);
    if (ch < 0 || !IsActive(voice)) return;
    channels_[size_t(ch)].paused = paused;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void SdlAudio::SetVolume(Voice voice, float volume) {
    for (Waiting& w : waiting_)
        if (w.voice == voice) w.volume = volume;
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool SdlAudio::IsActive(Voice voice) const {
    if (IsWaiting(voice)) return true;
    const int ch = ChannelOf(voice);
    return ch >= 0 && !channelDone[size_t(ch)].load(std::memory_order_acquire);
}

double SdlAudio::Position(Voice voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 ? channels_[size_t(ch)].position : 0.0;
}

void SdlAudio::FreeEnded() {
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[size_t(ch)];
        if (c.voice != 0 && channelDone[size_t(ch)].load(std::memory_order_acquire)) {
            voiceChannel_.erase(c.voice);
            c = Channel{};
        }
    }
}

void SdlAudio::Tick(float dt) {
    FreeEnded();
    if (dt > 0) {
        for (Channel& c : channels_) {
            if (c.voice == 0 || c.paused) continue;
            c.position += dt;
            if (c.loop && c.length > 0)
                c.position = std::fmod(c.position, c.length);
            else
                c.position = std::min(c.position, c.length);
        }
    }
    // After the play heads: a voice that starts now begins this frame at 0.
    if (!jobs_.empty() || !waiting_.empty()) CollectConversions();
}

}  // namespace eng
