#include "engine/audio/AudioSystem.h"

#include "engine/audio/HeadlessAudio.h"

namespace eng {
namespace {

std::unique_ptr<AudioSystem>& Installed() {
    static std::unique_ptr<AudioSystem> installed;
    return installed;
}

AudioSystem& Fallback() {
    static HeadlessAudio fallback;
    return fallback;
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
    static Voice next = 0;
    return ++next;
}

}  // namespace eng
