#pragma once
// The SDL_mixer audio backend.
//
// Opens the device at 44100 Hz, 16-bit signed, stereo (SDL may settle on another
// rate or channel count; clips are converted to whatever the device took) and
// allocates kChannels mixer channels, so that many effects overlap. Every voice,
// music included, is a chunk on a channel of its own.
//
// Each clip is converted once to the device's format with SDL_AudioCVT, on its
// first start, and kept until the backend closes (the game's clips live as long
// as the process). A clip whose samples changed since (a different buffer or
// length) is converted again. Short clips (effects) are converted at once; a long
// one (a song: some 0.2 s of work) is converted on a background thread from a copy
// of its samples, and its voice starts in the first Tick after the conversion is
// done, a few frames late, rather than stalling the frame. Such a waiting voice
// counts as active, can be paused, stopped and given a volume, and has play head 0.
//
// The mixer's finished callback runs on the audio thread: it only raises an
// atomic flag per channel; Tick (main thread) frees the channels whose flag is up.
// A voice reports itself inactive as soon as its flag is up. The play head is the
// sum of the frame times the voice was not paused, clamped to the clip's length.
//
// This header includes no SDL header.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"

struct Mix_Chunk;

namespace eng {

class SdlAudio : public AudioSystem {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 64;
    // Clips longer than this are converted in the background.
    static constexpr double kBackgroundSeconds = 3.0;

    // Opens the sound device. With no device (SDL starts but the mixer does not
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
    // Clips converted so far, and conversions still running.
    int CachedClips() const { return int(cache_.size()); }
    int ConversionsRunning() const { return int(jobs_.size()); }
    // True while the voice waits for its clip's conversion.
    bool IsWaiting(Voice voice) const;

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
        std::vector<uint8_t> pcm;  // device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct Job {
        Origin origin;
        std::future<std::vector<uint8_t>> pcm;  // empty on failure
    };
    struct Channel {
        Voice voice = 0;  // 0: free
        Mix_Chunk* chunk = nullptr;
        double position = 0, length = 0;
        bool loop = false, paused = false;
    };
    struct Waiting {
        Voice voice;
        const AudioClip* clip;
        float volume;
        bool loop, paused;
    };
    struct Format {
        int frequency, channels;
        uint16_t format;
    };

    SdlAudio(bool dummy, int frequency, uint16_t format, int channels);
    // Samples of one format in the device's format; empty on failure (`error` says why).
    static std::vector<uint8_t> ConvertSamples(const int16_t* samples, size_t count, int sampleRate,
                                               int channels, Format device, std::string& error);
    // The cached chunk of the clip if its conversion is current, else null.
    Mix_Chunk* Cached(const AudioClip& clip);
    Mix_Chunk* Publish(const AudioClip& clip, Origin origin, std::vector<uint8_t> pcm);
    void StartConversion(const AudioClip& clip);
    void CollectConversions();
    // Plays `chunk` on a free channel; the voice id is given (0: a new one).
    Voice PlayChunk(Mix_Chunk* chunk, const AudioClip& clip, float volume, bool loop, bool paused,
                    Voice id);
    int ChannelOf(Voice voice) const;
    void Release(int channel);
    void FreeEnded();
    Format DeviceFormat() const { return {frequency_, deviceChannels_, format_}; }

    bool dummy_;
    int frequency_;
    uint16_t format_;
    int deviceChannels_;
    std::vector<Channel> channels_;
    std::unordered_map<Voice, int> voiceChannel_;
    std::unordered_map<const AudioClip*, Converted> cache_;
    std::unordered_map<const AudioClip*, Job> jobs_;
    std::vector<Waiting> waiting_;
    bool warnedFull_ = false;
};

}  // namespace eng
