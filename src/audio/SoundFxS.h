#pragma once
// A one-shot sound effect: plays one clip at the given volume and destroys its own
// object when the clip has ended (plus at most one frame). Plays on while the game
// is paused.

#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class AudioSource;
}

class SoundFxS : public eng::Component {
public:
    void PlaySound(const eng::AudioClip* sound, float volume);

private:
    eng::Routine AutoDestroyOnStop();
    eng::Ref<eng::AudioSource> _as;
};
