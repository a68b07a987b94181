#pragma once
// The game's eight sound effects, synthesised in code.
//
// Every effect is a 44100 Hz mono clip, shorter than 1.5 s, with a soft attack and
// a faded end (no clicks when the ship fires five shots a second), and a peak
// below 0.9 of full scale. The shots are quieter than the explosions, since they
// repeat all the time. Synthesis is deterministic (same samples on every call) and
// takes about 5 ms for all eight on one desktop core; the functions keep no state, so
// they may run on any thread.

#include <vector>

#include "engine/audio/AudioClip.h"

class SoundSynth {
public:
    static constexpr int SAMPLE_RATE = 44100;

    // The effects, in the order of SongCatalog::EFFECT_NAMES.
    enum class Effect {
        Explosion1,    // deep boom with a noise rumble
        Explosion2,    // crackling burst
        SingleShot,    // single energy ball
        DoubleShot,    // double energy ball
        TripleShot,    // triple energy ball
        LaserBeam,     // sustained buzzing beam
        LaserPulse,    // short zap with a repeat
        RocketLaunch,  // ignition thump and rising whoosh
    };
    static constexpr int EFFECT_COUNT = 8;

    // The effect's clip; its name is the effect's title in SongCatalog::EFFECT_NAMES.
    static eng::AudioClip Make(Effect effect);
    // All eight effects, indexed by Effect.
    static std::vector<eng::AudioClip> MakeAll();

    static eng::AudioClip SfxExplosion1() { return Make(Effect::Explosion1); }
    static eng::AudioClip SfxExplosion2() { return Make(Effect::Explosion2); }
    static eng::AudioClip SfxSingleShot() { return Make(Effect::SingleShot); }
    static eng::AudioClip SfxDoubleShot() { return Make(Effect::DoubleShot); }
    static eng::AudioClip SfxTripleShot() { return Make(Effect::TripleShot); }
    static eng::AudioClip SfxLaserBeam() { return Make(Effect::LaserBeam); }
    static eng::AudioClip SfxLaserPulse() { return Make(Effect::LaserPulse); }
    static eng::AudioClip SfxRocketLaunch() { return Make(Effect::RocketLaunch); }
};
