#pragma once
// The game's four background songs, synthesised in code.
//
// Each song is a small arrangement (intro, verse, bridge, chorus twice, break,
// outro) played by a deterministic sequencer: note lists in scale degrees, drum and
// bass patterns in 16th-note steps, rendered by band-limited saw/square, triangle and
// FM voices with envelopes and low-pass filters, a ping-pong echo and a soft limiter.
//
// Format: 22050 Hz stereo, 16-bit, peak at most 0.89 of full scale (no clipping).
// A song of 2 minutes would take about 10.6 MB. Rendering one takes about 0.2 s on one
// desktop core in a release build (some 500 times faster than it plays); songs are
// made one at a time by index. The game plays them as streams: a song's generator makes
// it block by block while it is heard (about 100 kB of state, never the whole song), so
// no song is held in memory. Render and Stream keep no shared state and may run on
// several threads at once.

#include <memory>

#include "engine/audio/AudioClip.h"

class SongSynth {
public:
    static constexpr int SAMPLE_RATE = 22050;
    static constexpr int CHANNELS = 2;
    static constexpr int SONG_COUNT = 4;

    // Length in seconds of song `index` (0..SONG_COUNT-1) as it will be rendered,
    // computed from its arrangement without rendering; 0 for a bad index.
    static double PlannedSeconds(int index);
    // The same length in frames.
    static int PlannedFrames(int index);

    // A generator of song `index` from its start: its Reads give the samples Render gives,
    // in order. Null, with a log line, for a bad index.
    static std::unique_ptr<eng::SampleGenerator> Stream(int index);

    // Renders song `index`; its name is the title in SongCatalog::SONG_TITLES.
    // With `maxSeconds` > 0 only the start of the song is rendered, at most that long;
    // those samples equal the start of the full song (the limiter needs no look-ahead).
    // A bad index gives an empty clip in the song format and a log line.
    static eng::AudioClip Render(int index, double maxSeconds = 0.0);
};
