#pragma once
// Helpers for the audio tests: small synthetic clips and a headless audio system
// that records every sound started, installed for the life of a test.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace test {

// A clip of `seconds` of a square wave (so it is not silent) at a low rate, to keep
// the buffers tiny.
inline eng::AudioClip MakeClip(double seconds, std::string name = "clip", int rate = 1000,
                               int channels = 1) {
    eng::AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = rate;
    clip.channels = channels;
    const int frames = int(std::lround(seconds * rate));
    clip.samples.resize(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = (i / size_t(channels)) % 20 < 10 ? 8000 : -8000;
    return clip;
}

// The headless system, remembering every sound it was asked to start.
class RecordingAudio : public eng::HeadlessAudio {
public:
    struct Started {
        const eng::AudioClip* clip;
        float volume;
        Voice voice;
    };
    Voice Start(const eng::AudioClip& clip, float volume, bool loop) override {
        Voice v = HeadlessAudio::Start(clip, volume, loop);
        started.push_back({&clip, volume, v});
        return v;
    }
    // The clips started so far, as indices into `list` (-1 for a clip not in it).
    std::vector<int> IndicesIn(const std::vector<const eng::AudioClip*>& list) const {
        std::vector<int> out;
        for (const Started& s : started) {
            int index = -1;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i] == s.clip) index = int(i);
            out.push_back(index);
        }
        return out;
    }
    std::vector<Started> started;
};

// Installs a RecordingAudio as the current system while alive; Tick(scene) makes the
// scene advance it in step 1 of every frame, as the application does.
class AudioInstall {
public:
    AudioInstall() {
        auto audio = std::make_unique<RecordingAudio>();
        audio_ = audio.get();
        eng::AudioSystem::Install(std::move(audio));
    }
    ~AudioInstall() { eng::AudioSystem::Install(nullptr); }
    AudioInstall(const AudioInstall&) = delete;
    AudioInstall& operator=(const AudioInstall&) = delete;

    RecordingAudio& operator*() const { return *audio_; }
    RecordingAudio* operator->() const { return audio_; }

    void Tick(eng::Scene& scene) const {
        auto previous = scene.Hooks().events;
        scene.Hooks().events = [previous] {
            if (previous) previous();
            eng::AudioSystem::Current().Tick(eng::Time::DeltaTime());
        };
    }

private:
    RecordingAudio* audio_;
};

}  // namespace test
