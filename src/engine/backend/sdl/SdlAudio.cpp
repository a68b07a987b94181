#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#define VELKARO_QUIET_ALSA 1
#endif

namespace eng {
namespace {

// Raised by the audio thread when a channel's chunk ends, lowered on the main thread
// just before a channel starts a new chunk.
std::array<std::atomic<bool>, SdlAudio::kChannels> channelDone;

// The device's frames per buffer (some 23 ms at 44.1 kHz).
constexpr Uint16 kDeviceFrames = 1024;

// Opens the default device for `callback`; 0 on failure (`error` says why). The device
// starts paused.
SDL_AudioDeviceID OpenDevice(SDL_AudioCallback callback, SDL_AudioSpec& obtained,
                             std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec desired{};
    desired.freq = SdlAudio::kFrequency;
    desired.format = AUDIO_S16SYS;
    desired.channels = 2;
    desired.samples = kDeviceFrames;
    desired.callback = callback;
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

// The instance the device's callback mixes for, set once the device is open and before
// it plays.
std::atomic<SdlAudio*> current{nullptr};

void SDLCALL MixCurrent(void*, Uint8* out, int bytes) {
    // Silence while the instance is being made (the device plays only after that).
    SdlAudio* audio = current.load(std::memory_order_acquire);
    if (!audio) {
        std::memset(out, 0, size_t(bytes));
        return;
    }
    SdlAudio::MixForDevice(audio, out, bytes);
}

#ifdef VELKARO_QUIET_ALSA
// ALSA prints its own errors (eight "ALSA lib ..." lines on a machine without a sound
// card) straight to standard error; our one line below says what matters. SDL loads
// libasound itself at run time, so the library is reached the same way: the handle is
// kept open, so the handler stays set for the library SDL gets. Without the library
// there is nothing to silence.
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}
#else
void QuietAlsa() {}
#endif

int MixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * SdlAudio::kMaxVolume));
}

bool Playable(const AudioClip& clip) {
    return clip.IsPlayable() && clip.channels <= 2;
}

// Reads a sampled clip in order, for a long clip that plays as a stream.
class SampleReader final : public SampleGenerator {
public:
    explicit SampleReader(const AudioClip& clip)
        : data_(clip.samples.data()), frames_(size_t(clip.Frames())), channels_(clip.channels) {}
    int Read(int16_t* out, int frames) override {
        const size_t n = std::min(size_t(std::max(frames, 0)), frames_ - at_);
        std::copy_n(data_ + at_ * size_t(channels_), n * size_t(channels_), out);
        at_ += n;
        return int(n);
    }

private:
    const int16_t* data_;
    size_t frames_;
    int channels_;
    size_t at_ = 0;
};

std::unique_ptr<SampleGenerator> GeneratorOf(const AudioClip& clip) {
    if (clip.IsStreamed()) return clip.stream();
    return std::make_unique<SampleReader>(clip);
}

// Source frames a stream asks its generator for at a time (some 23 ms at 44.1 kHz).
constexpr int kPieceFrames = 1024;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    QuietAlsa();
    std::string error;
    bool dummy = false;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = OpenDevice(&MixCurrent, obtained, error);
    if (device == 0) {
        // No sound card: SDL starts but cannot open a device. The dummy driver plays
        // to nowhere in real time, so sounds still end when they should.
        std::string dummyError;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        device = OpenDevice(&MixCurrent, obtained, dummyError);
        if (device == 0) {
            Log::Warn("audio: no sound device (" + error + "; dummy driver: " + dummyError +
                      "); sounds are timed without a device");
            return nullptr;
        }
        Log::Warn("audio: no sound device (" + error + "); playing on the silent dummy driver");
        dummy = true;
    }
    for (auto& done : channelDone) done.store(false);
    std::unique_ptr<SdlAudio> audio(
        new SdlAudio(device, dummy, obtained.freq, obtained.format, int(obtained.channels)));
    current.store(audio.get(), std::memory_order_release);
    SDL_PauseAudioDevice(device, 0);
    return audio;
}

struct SdlAudio::Stream {
    Voice voice = 0;
    const AudioClip* clip = nullptr;  // a looping stream begins again from it
    int channels = 1;
    bool loop = false;
    // Main thread.
    double position = 0, length = 0;
    bool paused = false;
    // Shared with the audio thread.
    std::atomic<int> volume{kMaxVolume};
    std::atomic<bool> halted{false};  // paused: the audio thread leaves it where it is
    std::atomic<bool> done{false};    // played to its end
    // The audio thread's own.
    std::unique_ptr<SampleGenerator> generator;
    SDL_AudioStream* converter = nullptr;
    bool drained = false;  // the generator ended and the converter was flushed

    ~Stream() {
        if (converter) SDL_FreeAudioStream(converter);
    }
};

SdlAudio::SdlAudio(uint32_t device, bool dummy, int frequency, uint16_t format, int channels)
    : device_(device),
      dummy_(dummy),
      frequency_(frequency),
      format_(format),
      deviceChannels_(channels),
      channels_(kChannels),
      playing_(kChannels),
      readScratch_(size_t(kPieceFrames) * 2) {}

SdlAudio::~SdlAudio() {
    // After this returns the callback is not running and never runs again.
    SDL_CloseAudioDevice(device_);
    SdlAudio* self = this;
    current.compare_exchange_strong(self, nullptr);
    cache_.clear();
    streams_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Recognises replaced samples by their buffer address, count or format; the sample values
// themselves are not compared.
bool SdlAudio::Origin::Matches(const AudioClip& clip) const {
    return data == clip.samples.data() && size == clip.samples.size() &&
           sampleRate == clip.sampleRate && channels == clip.channels;
}

SdlAudio::Origin SdlAudio::Origin::Of(const AudioClip& clip) {
    return {clip.samples.data(), clip.samples.size(), clip.sampleRate, clip.channels};
}

// Works from its arguments alone, which lets it run on a worker thread as well as inside Start. An
// empty result means failure, with the reason in `error`.
std::vector<uint8_t> SdlAudio::ConvertSamples(const int16_t* samples, size_t count, int sampleRate,
                                              int channels, Format device, std::string& error) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(channels), sampleRate, device.format,
                          Uint8(device.channels), device.frequency) < 0) {
        error = SDL_GetError();
        return {};
    }
    const size_t bytes = count * sizeof(int16_t);
    // SDL converts in place and may need more room than the input takes; len_mult is the factor
    // that covers it.
    std::vector<uint8_t> work(bytes * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), samples, bytes);
    size_t converted = bytes;
    // When the clip already has the device's format, the copied samples are the result as they
    // stand.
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
    // A 16-bit stereo frame has 4 bytes, so 4098 converted bytes would be cut to 4096.
    converted -= converted % std::max<size_t>(frame, 1);
    if (converted == 0) error = "no samples after conversion";
    return std::vector<uint8_t>(work.begin(), work.begin() + std::ptrdiff_t(converted));
}

void SdlAudio::MixForDevice(SdlAudio* self, uint8_t* out, int bytes) {
    // SDL holds the device's lock while its callback runs.
    std::memset(out, SDL_AUDIO_ISSIGNED(self->format_) ? 0 : 0x80, size_t(std::max(bytes, 0)));
    self->MixStreamsInto(out, bytes);
    MixChannels(self->playing_.data(), channelDone.data(), kChannels, out, bytes, self->format_);
}

void SdlAudio::MixChannels(Playing* channels, std::atomic<bool>* ended, int count, uint8_t* out,
                           int bytes, uint16_t format) {
    for (int ch = 0; ch < count; ++ch) {
        Playing& p = channels[ch];
        if (!p.data || p.paused) continue;
        for (int at = 0; p.data && at < bytes;) {
            const uint32_t n = std::min(uint32_t(bytes - at), p.bytes - p.at);
            SDL_MixAudioFormat(out + at, p.data + p.at, format, n, p.volume);
            at += int(n);
            p.at += n;
            if (p.at < p.bytes) continue;
            if (p.loop && p.bytes > 0) {
                p.at = 0;
                continue;
            }
            p = Playing{};
            ended[ch].store(true, std::memory_order_release);
        }
    }
}

void SdlAudio::MixStreamsInto(uint8_t* out, int bytes) {
    std::lock_guard<std::mutex> lock(streamLock_);
    if (streams_.empty() || bytes <= 0) return;
    if (mixScratch_.size() < size_t(bytes)) mixScratch_.resize(size_t(bytes));
    for (const std::unique_ptr<Stream>& s : streams_) {
        if (s->done.load(std::memory_order_acquire) || s->halted.load(std::memory_order_acquire))
            continue;
        // Enough converted audio for this buffer, made from the generator piece by piece.
        bool fresh = false;  // a loop's new round gave nothing yet
        while (!s->drained && SDL_AudioStreamAvailable(s->converter) < bytes) {
            const int got =
                s->generator ? s->generator->Read(readScratch_.data(), kPieceFrames) : 0;
            if (got > 0) {
                SDL_AudioStreamPut(s->converter, readScratch_.data(),
                                   got * s->channels * int(sizeof(int16_t)));
                fresh = false;
            }
            if (got == kPieceFrames) continue;
            if (s->loop && !fresh) {
                s->generator = GeneratorOf(*s->clip);
                fresh = true;
                continue;
            }
            SDL_AudioStreamFlush(s->converter);
            s->drained = true;
        }
        const int got = SDL_AudioStreamGet(s->converter, mixScratch_.data(), bytes);
        if (got > 0)
            SDL_MixAudioFormat(out, mixScratch_.data(), format_, Uint32(got),
                               s->volume.load(std::memory_order_relaxed));
        if (s->drained && SDL_AudioStreamAvailable(s->converter) == 0)
            s->done.store(true, std::memory_order_release);
    }
}

const std::vector<uint8_t>* SdlAudio::Cached(const AudioClip& clip) {
    auto it = cache_.find(&clip);
    if (it == cache_.end()) return nullptr;
    if (it->second.origin.Matches(clip)) {
        it->second.lastStart = starts_;
        return &it->second.pcm;
    }
    // The clip's samples were replaced: no channel may keep playing the old buffer.
    Drop(&clip);
    return nullptr;
}

void SdlAudio::Drop(const AudioClip* clip) {
    auto it = cache_.find(clip);
    if (it == cache_.end()) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[size_t(ch)].chunk == it->second.pcm.data()) Release(ch);
    cachedBytes_ -= it->second.pcm.size();
    cache_.erase(it);
}

void SdlAudio::KeepCacheBound(const AudioClip* keep) {
    while (cachedBytes_ > kCacheBytes) {
        // The clip started longest ago that no channel plays; the one just made stays.
        const AudioClip* oldest = nullptr;
        uint64_t oldestStart = 0;
        for (const auto& [clip, c] : cache_) {
            if (clip == keep) continue;
            const uint8_t* chunk = c.pcm.data();
            const bool playing =
                std::any_of(channels_.begin(), channels_.end(),
                            [chunk](const Channel& ch) { return ch.chunk == chunk; });
            if (playing) continue;
            if (!oldest || c.lastStart < oldestStart) {
                oldest = clip;
                oldestStart = c.lastStart;
            }
        }
        if (!oldest) return;  // everything else is sounding: over the bound until it ends
        Drop(oldest);
    }
}

const std::vector<uint8_t>* SdlAudio::Publish(const AudioClip& clip, Origin origin,
                                              std::vector<uint8_t> pcm) {
    if (pcm.empty()) return nullptr;
    Drop(&clip);  // an outdated entry
    cachedBytes_ += pcm.size();
    const std::vector<uint8_t>* kept =
        &cache_.insert_or_assign(&clip, Converted{origin, std::move(pcm), starts_})
             .first->second.pcm;
    KeepCacheBound(&clip);
    return kept;
}

AudioSystem::Voice SdlAudio::Start(const AudioClip& clip, float volume, bool loop) {
    if (!Playable(clip)) return 0;
    FreeEnded();
    ++starts_;
    if (clip.IsStreamed() || clip.Length() > kStreamSeconds) return StartStream(clip, volume, loop);
    if (const std::vector<uint8_t>* pcm = Cached(clip)) return PlayChunk(*pcm, clip, volume, loop);
    std::string error;
    std::vector<uint8_t> pcm =
        ConvertSamples(clip.samples.data(), clip.samples.size(), clip.sampleRate, clip.channels,
                       DeviceFormat(), error);
    if (pcm.empty()) {
        Log::Warn("audio: cannot convert the clip '" + clip.name + "' (" + error + ")");
        return 0;
    }
    const std::vector<uint8_t>* kept = Publish(clip, Origin::Of(clip), std::move(pcm));
    return kept ? PlayChunk(*kept, clip, volume, loop) : 0;
}

AudioSystem::Voice SdlAudio::StartStream(const AudioClip& clip, float volume, bool loop) {
    auto s = std::make_unique<Stream>();
    s->generator = GeneratorOf(clip);
    if (!s->generator) {
        Log::Warn("audio: the clip '" + clip.name + "' gives no samples");
        return 0;
    }
    s->converter = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(clip.channels), clip.sampleRate, format_,
                                      Uint8(deviceChannels_), frequency_);
    if (!s->converter) {
        Log::Warn("audio: cannot convert the clip '" + clip.name + "' (" + SDL_GetError() + ")");
        return 0;
    }
    s->voice = NextVoiceId();
    s->clip = &clip;
    s->channels = clip.channels;
    s->loop = loop;
    s->length = double(clip.Frames()) / clip.sampleRate;
    s->volume.store(MixVolume(volume));
    const Voice id = s->voice;
    std::lock_guard<std::mutex> lock(streamLock_);
    streams_.push_back(std::move(s));
    return id;
}

AudioSystem::Voice SdlAudio::PlayChunk(const std::vector<uint8_t>& pcm, const AudioClip& clip,
                                       float volume, bool loop) {
    int channel = -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[size_t(ch)].voice == 0) {
            channel = ch;
            break;
        }
    if (channel < 0) {
        if (!warnedFull_)
            Log::Warn("audio: all " + std::to_string(kChannels) +
                      " channels are busy; a sound is skipped");
        warnedFull_ = true;
        return 0;
    }
    // Lowered before the chunk starts, so that an end reported from now on is its own.
    channelDone[size_t(channel)].store(false, std::memory_order_release);
    SDL_LockAudioDevice(device_);
    playing_[size_t(channel)] = {pcm.data(), uint32_t(pcm.size()), 0, MixVolume(volume), loop,
                                 false};
    SDL_UnlockAudioDevice(device_);
    const Voice id = NextVoiceId();
    channels_[size_t(channel)] = {id,   pcm.data(), 0.0, double(clip.Frames()) / clip.sampleRate,
                                  loop, false};
    voiceChannel_[id] = channel;
    return id;
}

int SdlAudio::ChannelOf(Voice voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

SdlAudio::Stream* SdlAudio::StreamOf(Voice voice) const {
    // Only the main thread changes the list, so it reads it without the lock.
    for (const std::unique_ptr<Stream>& s : streams_)
        if (s->voice == voice) return s.get();
    return nullptr;
}

void SdlAudio::Release(int channel) {
    Channel& c = channels_[size_t(channel)];
    if (c.voice == 0) return;
    SDL_LockAudioDevice(device_);
    playing_[size_t(channel)] = Playing{};
    SDL_UnlockAudioDevice(device_);
    voiceChannel_.erase(c.voice);
    c = Channel{};
}

void SdlAudio::Stop(Voice voice) {
    if (int ch = ChannelOf(voice); ch >= 0) {
        Release(ch);
        return;
    }
    std::unique_ptr<Stream> gone;  // freed outside the lock
    std::lock_guard<std::mutex> lock(streamLock_);
    for (auto it = streams_.begin(); it != streams_.end(); ++it)
        if ((*it)->voice == voice) {
            gone = std::move(*it);
            streams_.erase(it);
            break;
        }
}

void SdlAudio::SetPaused(Voice voice, bool paused) {
    if (Stream* s = StreamOf(voice)) {
        if (s->done.load(std::memory_order_acquire)) return;
        s->paused = paused;
        s->halted.store(paused, std::memory_order_release);
        return;
    }
    const int ch = ChannelOf(voice);
    if (ch < 0 || !IsActive(voice)) return;
    channels_[size_t(ch)].paused = paused;
    SDL_LockAudioDevice(device_);
    playing_[size_t(ch)].paused = paused;
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetVolume(Voice voice, float volume) {
    if (Stream* s = StreamOf(voice)) s->volume.store(MixVolume(volume));
    if (int ch = ChannelOf(voice); ch >= 0) {
        SDL_LockAudioDevice(device_);
        playing_[size_t(ch)].volume = MixVolume(volume);
        SDL_UnlockAudioDevice(device_);
    }
}

bool SdlAudio::IsActive(Voice voice) const {
    if (const Stream* s = StreamOf(voice)) return !s->done.load(std::memory_order_acquire);
    const int ch = ChannelOf(voice);
    return ch >= 0 && !channelDone[size_t(ch)].load(std::memory_order_acquire);
}

double SdlAudio::Position(Voice voice) const {
    if (const Stream* s = StreamOf(voice)) return s->position;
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
    const auto ended = [](const std::unique_ptr<Stream>& s) {
        return s->done.load(std::memory_order_acquire);
    };
    if (std::none_of(streams_.begin(), streams_.end(), ended)) return;
    std::vector<std::unique_ptr<Stream>> gone;  // freed outside the lock
    std::lock_guard<std::mutex> lock(streamLock_);
    for (auto it = streams_.begin(); it != streams_.end();) {
        if (ended(*it)) {
            gone.push_back(std::move(*it));
            it = streams_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlAudio::Tick(float dt) {
    FreeEnded();
    if (dt <= 0) return;
    auto advance = [dt](double& position, double length, bool loop) {
        position += dt;
        if (loop && length > 0)
            position = std::fmod(position, length);
        else
            position = std::min(position, length);
    };
    for (Channel& c : channels_)
        if (c.voice != 0 && !c.paused) advance(c.position, c.length, c.loop);
    for (const std::unique_ptr<Stream>& s : streams_)
        if (!s->paused) advance(s->position, s->length, s->loop);
}

}  // namespace eng
