#pragma once
// A simple single-source sound player registered as a scene singleton.

#include "engine/audio/AudioClip.h"
#include "engine/core/Context.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class AudioSource;
}

class AudioS : public eng::Component {
public:
    static AudioS* Instance() { return Here()._instance; }
    float SoundVolume() const;
    // Plays `sound` on the single source, cutting off whatever it was playing.
    void PlaySound(const eng::AudioClip* sound);
    ~AudioS() override;

protected:
    void Start() override;

private:
    eng::Ref<eng::AudioSource> _soundSystem;

    // The state of the current game (see Context.h).
    struct State {
        AudioS* _instance = nullptr;
    };
    static State& Here() { return eng::Context::Current().Get<State>(); }
};
