#pragma once
// Titles, composer and licence of the game's own music and sound effects.
//
// The songs (SongSynth) and effects (SoundSynth) are synthesised by the game itself
// (the effects at start-up, the songs while they play), so they have no files and no web address of
// their own; ORIGIN says so in words. The authors text cites these constants; the index of a title
// is the index that SongSynth::Render and SoundSynth::Make take.

#include <array>

struct SongCatalog {
    static constexpr int SONG_COUNT = 4;
    static constexpr int EFFECT_COUNT = 8;

    // Composer of every song and author of every sound effect.
    static constexpr const char* COMPOSER = "VELKARO Studio";

    // Licence of all music and sounds.
    static constexpr const char* LICENCE_NAME = "Creative Commons Attribution 4.0";
    static constexpr const char* LICENCE_SHORT = "CC BY 4.0";
    static constexpr const char* LICENCE_URL = "https://creativecommons.org/licenses/by/4.0/";

    // Where the music and sounds come from, in place of an address.
    static constexpr const char* ORIGIN = "synthesised in the game";
    // The name of the sound set, for the sentence that names the sound library.
    static constexpr const char* SOUND_LIBRARY = "VELKARO Studio Synth FX";

    // Song titles by song index (SongSynth::Render).
    static constexpr std::array<const char*, SONG_COUNT> SONG_TITLES = {
        "Nebula Run",     // A minor, 138 BPM, driving octave bass
        "Ion Storm",      // D harmonic minor, 156 BPM, FM bass ostinato
        "Starlit Drift",  // F major, 100 BPM, pads and bells, half-time
        "Crimson Comet",  // C dorian, 120 BPM, breakbeat
    };

    // Sound-effect titles by SoundSynth::Effect value.
    static constexpr std::array<const char*, EFFECT_COUNT> EFFECT_NAMES = {
        "Deep Explosion",        // Explosion1
        "Crackling Explosion",   // Explosion2
        "Single Energy Ball",    // SingleShot
        "Double Energy Ball",    // DoubleShot
        "Triple Energy Ball",    // TripleShot
        "Laser Beam",            // LaserBeam
        "Laser Pulse",           // LaserPulse
        "Homing Rocket Launch",  // RocketLaunch
    };
};
