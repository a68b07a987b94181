#pragma once
// The SDL audio backend: the game mixes its own sounds on SDL's audio device.
//
// Opens the device at 44100 Hz, 16-bit signed, stereo (SDL may settle on another
// rate or channel count; clips are converted to whatever the device took) and mixes
// kChannels channels, so that many effects overlap.
//
// Two ways a clip plays:
//   - Short sampled clips (effects, at most kStreamSeconds) are chunks on channels
//     of their own. Each is converted once to the device's format (SDL_AudioCVT) on its
//     first start and kept for later starts, in a cache of at most kCacheBytes: when a
//     new clip would pass that, the clips started longest ago that no channel plays are
//     dropped (converted again if they come back). A clip whose samples changed since
//     (a different buffer or length) is converted again.
//   - Streamed clips (songs) and long sampled clips play as streams: the device's
//     callback (on the audio thread) pulls each stream's next samples from its
//     generator (or the clip's samples) as the device needs them, converts them with an
//     SDL_AudioStream and mixes them in at the voice's volume. A stream holds a few
//     device buffers of audio, never the whole clip at the device format.
//
// Each device buffer starts silent; the streams are mixed into it first, then the
// channels in their order, each with SDL_MixAudioFormat at its volume (0..kMaxVolume),
// which clamps after every sound it adds. The callback only raises atomic flags when
// something ends; Tick (main thread) frees the channels and streams whose flag is up.
// A voice reports itself inactive as soon as its flag is up. The play head is the sum of
// the frame times the voice was not paused, clamped to the clip's length.
//
// This header includes no SDL header.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"

struct _SDL_AudioStream;

namespace eng {

class SdlAudio : public AudioSystem {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 64;
    // Sampled clips longer than this play as streams rather than converted chunks.
    static constexpr double kStreamSeconds = 3.0;
    // The most device-format bytes the chunk cache keeps (about 47 s of stereo at 44.1 kHz).
    static constexpr size_t kCacheBytes = size_t(8) << 20;
    // A channel's or a stream's full volume, SDL_MixAudioFormat's scale.
    static constexpr int kMaxVolume = 128;

    // What one channel plays, as the audio thread sees it (changed on the main thread
    // only with the device locked).
    struct Playing {
        const uint8_t* data = nullptr;  // device format; null: the channel is silent
        uint32_t bytes = 0, at = 0;     // the chunk's length and the next byte to play
        int volume = kMaxVolume;
        bool loop = false, paused = false;
    };
    // Mixes `channels` into `out` (`bytes` of the device's `format`), in order, each
    // from where it is; a looping chunk begins again as often as the buffer needs. A
    // chunk that plays to its end leaves its channel silent and raises its `ended` flag.
    static void MixChannels(Playing* channels, std::atomic<bool>* ended, int count, uint8_t* out,
                            int bytes, uint16_t format);

    // The device's callback: one buffer of everything that sounds, from silence (audio
    // thread, with the device locked).
    static void MixForDevice(SdlAudio* self, uint8_t* out, int bytes);

    // Opens the sound device. With no device (SDL starts but no device will
    // open), it retries on SDL's silent dummy driver; when that fails too it
    // returns null and the caller goes on with the headless clock. Either way one
    // log line says what happened.
    static std::unique_ptr<SdlAudio> Open();

    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    Voice Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsActive(Voice voice) const override;
    double Position(Voice voice) const override;
    void Tick(float dt) override;
    const char* Name() const override { return dummy_ ? "sdl-dummy" : "sdl"; }

    // The device's format as opened.
    int DeviceFrequency() const { return frequency_; }
    int DeviceChannels() const { return deviceChannels_; }
    // Clips converted and kept as chunks, and the bytes they take.
    int CachedClips() const { return int(cache_.size()); }
    size_t CachedBytes() const { return cachedBytes_; }
    // Voices playing as streams now.
    int StreamingVoices() const { return int(streams_.size()); }

private:
    // Where a clip's samples were when it was converted.
    struct Origin {
        const int16_t* data = nullptr;
        size_t size = 0;
        int sampleRate = 0, channels = 0;
        bool Matches(const AudioClip& clip) const;
        static Origin Of(const AudioClip& clip);
    };
    struct Converted {
        Origin origin;
        std::vector<uint8_t> pcm;  // device format
        uint64_t lastStart = 0;    // Start count at its last start, for dropping the oldest
    };
    struct Channel {
        Voice voice = 0;                 // 0: free
        const uint8_t* chunk = nullptr;  // the cached samples it plays
        double position = 0, length = 0;
        bool loop = false, paused = false;
    };
    struct Stream;  // a voice played as a stream (SdlAudio.cpp)
    struct Format {
        int frequency, channels;
        uint16_t format;
    };

    SdlAudio(uint32_t device, bool dummy, int frequency, uint16_t format, int channels);
    // Samples of one format in the device's format; empty on failure (`error` says why).
    static std::vector<uint8_t> ConvertSamples(const int16_t* samples, size_t count, int sampleRate,
                                               int channels, Format device, std::string& error);
    void MixStreamsInto(uint8_t* out, int bytes);
    // The cached samples of the clip if its conversion is current, else null.
    const std::vector<uint8_t>* Cached(const AudioClip& clip);
    const std::vector<uint8_t>* Publish(const AudioClip& clip, Origin origin,
                                        std::vector<uint8_t> pcm);
    void Drop(const AudioClip* clip);
    void KeepCacheBound(const AudioClip* keep);
    Voice StartStream(const AudioClip& clip, float volume, bool loop);
    // Plays `pcm` on a free channel.
    Voice PlayChunk(const std::vector<uint8_t>& pcm, const AudioClip& clip, float volume,
                    bool loop);
    int ChannelOf(Voice voice) const;
    Stream* StreamOf(Voice voice) const;
    void Release(int channel);
    void FreeEnded();
    Format DeviceFormat() const { return {frequency_, deviceChannels_, format_}; }

    uint32_t device_;
    bool dummy_;
    int frequency_;
    uint16_t format_;
    int deviceChannels_;
    std::vector<Channel> channels_;
    std::vector<Playing> playing_;  // under the device's lock
    std::unordered_map<Voice, int> voiceChannel_;
    std::unordered_map<const AudioClip*, Converted> cache_;
    size_t cachedBytes_ = 0;
    uint64_t starts_ = 0;
    // Written by the main thread under streamLock_; the callback reads it under the lock.
    std::vector<std::unique_ptr<Stream>> streams_;
    std::mutex streamLock_;
    std::vector<uint8_t> mixScratch_;  // audio thread only
    std::vector<int16_t> readScratch_;
    bool warnedFull_ = false;
};

}  // namespace eng
