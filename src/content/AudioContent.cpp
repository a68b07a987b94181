// The game's sounds: the eight effects, synthesised here at once (a few milliseconds),
// and the four songs of the playlist, whose clips stay bare: each game plays copies of
// them that the song loader on the music object makes streams (see SongLoaderS): a song
// is synthesised while it plays, so none is rendered at start-up or held in memory.

#include <memory>

#include "content/Content.h"
#include "content/WeaponKinds.h"
#include "content/audio/SongCatalog.h"
#include "content/audio/SongSynth.h"
#include "content/audio/SoundSynth.h"

namespace content {

void BuildAudio(Content& c) {
    using E = SoundSynth::Effect;
    c.SfxExplosion1 = SoundSynth::Make(E::Explosion1);
    c.SfxExplosion2 = SoundSynth::Make(E::Explosion2);
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.soundName) c.WeaponSound(kind.type) = SoundSynth::Make(kind.sound);

    c.Songs.clear();
    for (int i = 0; i < SongSynth::SONG_COUNT; ++i) {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = SongCatalog::SONG_TITLES[size_t(i)];
        clip->sampleRate = SongSynth::SAMPLE_RATE;
        clip->channels = SongSynth::CHANNELS;
        c.Songs.push_back(std::move(clip));
    }
}

}  // namespace content
