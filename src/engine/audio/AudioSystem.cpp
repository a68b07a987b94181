#include "engine/audio/AudioSystem.h"

#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Context.h"

namespace eng {
namespace {

// The current game's audio: the installed system, else a headless one of its own.
struct GameAudio {
    HeadlessAudio fallback;
    std::unique_ptr<AudioSystem> installed;
    AudioSystem::Voice lastVoice = 0;
};

GameAudio& Audio() {
    return Context::Current().Get<GameAudio>();
}

std::unique_ptr<AudioSystem>& Installed() {
    return Audio().installed;
}

AudioSystem& Fallback() {
    return Audio().fallback;
}

}  // namespace

AudioSystem& AudioSystem::Current() {
    AudioSystem* installed = Installed().get();
    return installed ? *installed : Fallback();
}

void AudioSystem::Install(std::unique_ptr<AudioSystem> system) {
    // The old system goes first, so a device is closed before a new one opens.
    Installed().reset();
    Installed() = std::move(system);
}

AudioSystem::Voice AudioSystem::NextVoiceId() {
    return ++Audio().lastVoice;
}

}  // namespace eng
