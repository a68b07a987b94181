// The scores of "Nebula Run", "Ion Storm", "Starlit Drift" and "Crimson Comet".
#include "content/audio/SongScore.h"

namespace songs {
namespace {

// The tables below are kept compact, one entry to a few lines.
// clang-format off
// --- Patches ---------------------------------------------------------------------

constexpr Patch LEAD_SAW{.osc = Osc::Saw, .voices = 2, .detuneCents = 14, .attack = 0.012f,
                         .decay = 0.3f, .sustain = 0.65f, .release = 0.2f, .cutoff = 1200,
                         .cutoffEnv = 2800, .filterTau = 0.2f, .q = 1.1f, .vibDepth = 0.18f,
                         .vibRate = 5.5f, .vibDelay = 0.25f, .gain = 0.28f, .send = 0.35f};
// With q at 0.9, not above 1, FilterOf() in SongSynth.cpp gives this lead the two one-pole stages
// and q itself has no effect. A 0.32 pulse averages 2 * 0.32 - 1 = -0.36; OscStep() takes that
// offset out.
constexpr Patch LEAD_SQUARE{.osc = Osc::Square, .pulseWidth = 0.32f, .attack = 0.006f,
                            .decay = 0.18f, .sustain = 0.55f, .release = 0.12f, .cutoff = 1400,
                            .cutoffEnv = 2600, .filterTau = 0.12f, .q = 0.9f, .vibDepth = 0.12f,
                            .vibDelay = 0.3f, .gain = 0.24f, .send = 0.3f};
// Two oscillators 9 cents apart run at -4.5 and +4.5 cents around the note. With q at 1.3 the
// cutoff sweep goes through the resonant filter, and a pulse width of 0.5 leaves no DC offset to
// remove.
constexpr Patch LEAD_PULSE{.osc = Osc::Square, .voices = 2, .detuneCents = 9, .pulseWidth = 0.5f,
                           .attack = 0.004f, .decay = 0.12f, .sustain = 0.6f, .release = 0.09f,
                           .cutoff = 1200, .cutoffEnv = 3200, .filterTau = 0.09f, .q = 1.3f,
                           .vibDepth = 0.1f, .vibRate = 6.0f, .gain = 0.22f, .send = 0.3f};
// The vibrato waits 0.35 s and then fades in over 0.4 s, so it is complete 0.75 s into a note. At
// 100 BPM a step lasts 0.15 s, so a two-step note is released before its vibrato starts.
constexpr Patch LEAD_FLUTE{.osc = Osc::Triangle, .attack = 0.05f, .decay = 0.4f, .sustain = 0.8f,
                           .release = 0.35f, .cutoff = 2600, .q = 0.7f, .keyTrack = 0.3f,
                           .vibDepth = 0.22f, .vibRate = 5.0f, .vibDelay = 0.35f, .gain = 0.3f,
                           .send = 0.35f};
// A cutoff of 0 turns the filter off. Sustain 0 marks a struck sound: its voice ends after at most
// 0.003 + 0.9 s however long the note is held, so doubling long melody notes with it does not keep
// voices alive.
constexpr Patch BELL{.osc = Osc::Fm, .attack = 0.003f, .decay = 0.9f, .sustain = 0.0f,
                     .release = 0.5f, .cutoff = 0, .keyTrack = 0.0f, .fmRatio = 3.5f,
                     .fmIndex = 0.3f, .fmTau = 0.15f, .gain = 0.12f, .send = 0.4f};
// halfRate takes effect because this is a saw with two voices and q at most 1; RenderToneWith()
// ignores the flag for other combinations. Raising q above 1 would move the pad to the full-rate
// resonant path, at more work per frame.
constexpr Patch PAD_SAW{.osc = Osc::Saw, .voices = 2, .detuneCents = 18, .attack = 0.45f,
                        .decay = 0.6f, .sustain = 0.8f, .release = 0.7f, .cutoff = 650,
                        .cutoffEnv = 400, .filterTau = 0.8f, .q = 0.8f, .keyTrack = 0.3f,
                        .gain = 0.12f, .send = 0.2f, .halfRate = true};
// Attack and decay take 1.6 s together, which fits in the 2.4 s of a bar at 100 BPM, so a chord
// reaches its sustain level before the next one starts. The 1 s release then overlaps the new
// chord.
constexpr Patch PAD_SOFT{.osc = Osc::Saw, .voices = 2, .detuneCents = 14, .attack = 0.8f,
                         .decay = 0.8f, .sustain = 0.85f, .release = 1.0f, .cutoff = 480,
                         .cutoffEnv = 250, .filterTau = 1.2f, .q = 0.7f, .keyTrack = 0.2f,
                         .gain = 0.14f, .send = 0.25f, .halfRate = true};
// The cutoff is scaled by (f / 440)^0.6. For MIDI 33 (55 Hz) that factor is about 0.29, so at full
// velocity the filter opens near 379 Hz and closes towards 63 Hz. A send of 0 keeps the bass out
// of the echo.
constexpr Patch BASS_SAW{.osc = Osc::Saw, .attack = 0.003f, .decay = 0.14f, .sustain = 0.55f,
                         .release = 0.05f, .cutoff = 220, .cutoffEnv = 1100, .filterTau = 0.07f,
                         .q = 1.3f, .keyTrack = 0.6f, .gain = 0.48f, .send = 0.0f};
constexpr Patch BASS_FM{.osc = Osc::Fm, .attack = 0.002f, .decay = 0.12f, .sustain = 0.5f,
                        .release = 0.04f, .cutoff = 1400, .keyTrack = 0.3f, .fmRatio = 1.0f,
                        .fmIndex = 0.55f, .fmTau = 0.06f, .gain = 0.36f, .send = 0.0f};
// A q of 2.2 selects the resonant filter, which makes the fast sweep audible. For MIDI 36 the key
// factor is about 0.39, so the cutoff runs from about 680 Hz at full velocity down towards 100 Hz.
constexpr Patch BASS_ACID{.osc = Osc::Square, .pulseWidth = 0.42f, .attack = 0.003f, .decay = 0.16f,
                          .sustain = 0.5f, .release = 0.05f, .cutoff = 260, .cutoffEnv = 1500,
                          .filterTau = 0.09f, .q = 2.2f, .keyTrack = 0.5f, .gain = 0.26f,
                          .send = 0.03f};
// With keyTrack 0 the key factor is 1, so low and high bass notes get the same cutoff.
constexpr Patch BASS_SUB{.osc = Osc::Triangle, .attack = 0.01f, .decay = 0.3f, .sustain = 0.85f,
                         .release = 0.15f, .cutoff = 900, .q = 0.6f, .keyTrack = 0.0f, .gain = 0.5f,
                         .send = 0.0f};
// Sustain 0 ends the voice after at most 0.132 s. A q of exactly 1.0 still counts as soft, because
// FilterOf() tests for q above 1.
constexpr Patch ARP_PLUCK{.osc = Osc::Square, .pulseWidth = 0.25f, .attack = 0.002f, .decay = 0.13f,
                          .sustain = 0.0f, .release = 0.06f, .cutoff = 1100, .cutoffEnv = 2800,
                          .filterTau = 0.05f, .q = 1.0f, .gain = 0.17f, .send = 0.45f};
// At 156 BPM a step lasts 0.096 s and the voice at most 0.102 s, so notes on neighbouring steps
// barely overlap.
constexpr Patch ARP_SAW{.osc = Osc::Saw, .attack = 0.002f, .decay = 0.1f, .sustain = 0.0f,
                        .release = 0.05f, .cutoff = 800, .cutoffEnv = 3500, .filterTau = 0.04f,
                        .q = 1.6f, .gain = 0.17f, .send = 0.45f};

// --- Patterns shared by the songs ------------------------------------------------

constexpr const char* KICK_FOUR = "x...x...x...x...";
// Hits on steps 0 and 10. Drum patterns need all 16 characters, one per sixteenth: AddDrums()
// reads 16 of them without looking for the end of the string.
constexpr const char* KICK_HALF = "x.........x.....";
// Steps 0 and 8, which are beats 1 and 3.
constexpr const char* KICK_PULSE = "x.......x.......";
// Steps 4 and 12, the backbeat on beats 2 and 4.
constexpr const char* SNARE_BACK = "....x.......x...";
// A single hit on beat 3 makes the groove feel half as fast at the same tempo.
constexpr const char* SNARE_HALF = "........x.......";
constexpr const char* HAT_EIGHTS = "x.x.x.x.x.x.x.x.";
// A 'g' is a quiet closed hat at velocity 0.4, an 'o' an open hat at 0.75, so the accent falls
// between the beats.
constexpr const char* HAT_OFFBEAT = "g.o.g.o.g.o.g.o.";
// Velocities alternate between 0.8 and 0.4, so the eighths stay audible inside the sixteenths.
constexpr const char* HAT_SIXTEENS = "xgxgxgxgxgxgxgxg";
// Digits pick chord tones: 0 to 2 are the triad and 3 to 5 the same tones an octave up. The line
// stops at 1 so that the 0 of the next bar completes the way down.
constexpr const char* ARP_UPDOWN8 = "0.1.2.3.4.3.2.1.";
// The same up-and-down figure on every sixteenth; it takes 8 steps and so plays twice a bar.
constexpr const char* ARP_RUN16 = "0123432101234321";

// --- Nebula Run: A minor, 138 BPM, octave-bass drive -----------------------------

constexpr const char* NEBULA_A =
    "4:3 4:1 7:4 6:2 4:2 2:4  5:3 5:1 7:2 5:2 4:4 2:4  4:2 2:2 4:2 7:2 9:4 7:4  8:6 6:2 4:4 .:4 "
    "4:3 4:1 7:4 6:2 4:2 2:4  5:3 5:1 7:2 5:2 4:4 2:4  4:2 2:2 4:2 7:2 9:4 11:4 10:4 9:2 8:2 7:8";
// Notes are written degree:steps, with '.' as the degree of a rest. The steps add up to 128, the 8
// bars of the section that plays this melody; a shorter text would start again and a longer one
// would be cut.
constexpr const char* NEBULA_B =
    "3:4 5:4 7:6 5:2  4:4 6:4 8:6 6:2  5:4 7:4 9:4 10:4  11:8 8:4 6:4 "
    "3:4 5:4 7:6 5:2  4:4 6:4 8:6 6:2  5:4 7:4 9:4 10:4  8:4 9:4 10:4 11:4";
// The second half changes only in its last two bars, where it climbs to degree 12 and holds the
// last note for a whole bar instead of ending in a rest.
constexpr const char* NEBULA_CHORUS =
    "7:4 7:2 9:2 7:4 5:4  6:4 6:2 8:2 9:4 8:4  9:6 11:2 9:4 7:4  7:12 .:4 "
    "7:4 7:2 9:2 7:4 5:4  6:4 6:2 8:2 9:4 8:4  11:6 12:2 11:4 9:4  7:16";
// 8 + 8 + 8 + 8 + 32 = 64 steps, or 4 bars. The last note is held through the two closing bars on
// chord 0.
constexpr const char* NEBULA_OUTRO = "9:8 7:8  8:8 6:8  7:32";

// 'r' is the chord's root and 'o' the root an octave up; a dot is silence, so these notes are
// short.
constexpr const char* NEBULA_BASS_A = "r.r.r.r.r.r.r.o.";
constexpr const char* NEBULA_BASS_GALLOP = "r.o.r.o.r.o.r.o.";
// Dashes hold the note before them: this bar has notes of 8, 4 and 4 steps.
constexpr const char* NEBULA_BASS_LONG = "r-------r---o---";

// Sections play in table order and their bars add up to 64, about 111 s at 138 BPM before the
// tail. Four chords in an 8-bar section go round twice. Repeated melodies change their lead or
// backing, so a section's bars, chords and melody length have to be edited together.
constexpr Section NEBULA_SECTIONS[] = {
    {.bars = 4, .chords = "0 5 2 6", .arp = ARP_UPDOWN8, .pad = true, .level = 0.85f},
    {.bars = 4, .chords = "0 5 2 6", .bass = "r.......r.......", .kick = KICK_PULSE,
     .hat = HAT_EIGHTS, .arp = ARP_UPDOWN8, .pad = true, .riser = true, .level = 0.9f},
    {.bars = 8, .chords = "0 5 2 6", .melody = NEBULA_A, .lead = &LEAD_SQUARE, .leadOctave = 12,
     .bass = NEBULA_BASS_A, .kick = KICK_FOUR, .snare = SNARE_BACK, .hat = HAT_OFFBEAT, .pad = true,
     .crash = true},
    {.bars = 8, .chords = "0 5 2 6", .melody = NEBULA_A, .lead = &LEAD_SAW, .leadOctave = 12,
     .bass = NEBULA_BASS_A, .kick = KICK_FOUR, .snare = SNARE_BACK, .hat = HAT_OFFBEAT,
     .arp = ARP_UPDOWN8, .pad = true, .fill = true},
    {.bars = 8, .chords = "3 4 5 6", .melody = NEBULA_B, .lead = &LEAD_SAW, .leadOctave = 0,
     .bass = NEBULA_BASS_LONG, .kick = KICK_HALF, .snare = SNARE_HALF, .hat = HAT_SIXTEENS,
     .pad = true, .crash = true, .fill = true, .riser = true},
    {.bars = 8, .chords = "5 6 2 0", .melody = NEBULA_CHORUS, .lead = &LEAD_SAW, .leadOctave = 0,
     .lead2 = &LEAD_SQUARE, .bass = NEBULA_BASS_GALLOP, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .crash = true},
    {.bars = 8, .chords = "5 6 2 0", .melody = NEBULA_CHORUS, .lead = &LEAD_SAW, .leadOctave = 0,
     .lead2 = &LEAD_SQUARE, .bass = NEBULA_BASS_GALLOP, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .fill = true},
    {.bars = 4, .chords = "0 5 2 6", .bass = "r---------------", .arp = ARP_UPDOWN8, .pad = true,
     .riser = true, .level = 0.85f},
    {.bars = 8, .chords = "5 6 2 0", .melody = NEBULA_CHORUS, .lead = &LEAD_SAW, .leadOctave = 0,
     .lead2 = &LEAD_SQUARE, .bass = NEBULA_BASS_GALLOP, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .crash = true, .fill = true},
    {.bars = 4, .chords = "5 6 0 0", .melody = NEBULA_OUTRO, .lead = &LEAD_SAW, .leadOctave = 0,
     .bass = NEBULA_BASS_LONG, .kick = KICK_HALF, .hat = HAT_EIGHTS, .pad = true, .crash = true,
     .ending = true, .level = 0.9f},
};

// --- Ion Storm: D harmonic minor, 156 BPM, FM bass ostinato ----------------------

constexpr const char* ION_A =
    "7:2 .:1 7:1 6:2 7:2 4:4 2:2 4:2  5:2 .:1 5:1 4:2 5:2 7:4 9:4 "
    "10:2 .:1 10:1 9:2 7:2 5:4 3:4  6:4 8:4 11:4 .:4 "
    "7:2 .:1 7:1 6:2 7:2 4:4 2:2 4:2  5:2 .:1 5:1 4:2 5:2 7:4 9:4 "
    "10:2 .:1 10:1 9:2 7:2 5:4 3:4  11:2 10:2 8:2 6:2 4:8";
// The last bar, 4 6 8 11, walks up the tones of its chord 4 while the section's riser sounds. The
// total is 128 steps.
constexpr const char* ION_B =
    "10:8 9:4 7:4  8:8 6:4 4:4  7:4 9:4 11:8  12:8 11:4 9:4 "
    "10:8 12:4 10:4  11:12 .:4  13:4 11:4 8:4 6:4  4:4 6:4 8:4 11:4";
// Both halves are alike up to the last note of bar 7; then 12, 11 and 14 lead upwards instead of
// falling back to 4.
constexpr const char* ION_CHORUS =
    "11:4 11:2 12:2 11:4 9:4  9:4 9:2 11:2 9:4 7:4  7:4 7:2 9:2 10:4 9:4  8:6 6:2 4:8 "
    "11:4 11:2 12:2 11:4 9:4  9:4 9:2 11:2 9:4 7:4  7:4 7:2 9:2 10:4 12:4  11:8 14:8";
// One note to a bar, 64 steps for the 4-bar ending.
constexpr const char* ION_OUTRO = "11:16 10:16 8:16 7:16";

// 'R' is the root at velocity 1.0, 'r' the root at 0.82. The accent on each beat gives a line
// without rests its pulse.
constexpr const char* ION_BASS_OSTINATO = "RrroRrroRrroRrro";

// 68 bars. The first section fades in: its level starts at 0.9 * 0.35 = 0.315 and rises towards
// 0.9. The leads at leadOctave -12 use melodies written on high degrees, so changing one without
// the other shifts the tune by an octave. The bridge lists eight chords, one for each of its bars.
constexpr Section ION_SECTIONS[] = {
    {.bars = 4, .chords = "0 5 3 4", .bass = ION_BASS_OSTINATO, .hat = HAT_SIXTEENS, .level = 0.9f,
     .rampFrom = 0.35f},
    {.bars = 4, .chords = "0 5 3 4", .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR,
     .snare = SNARE_HALF, .hat = HAT_SIXTEENS, .pad = true, .riser = true},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_A, .lead = &LEAD_PULSE,
     .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK, .hat = HAT_SIXTEENS,
     .pad = true, .crash = true},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_A, .lead = &LEAD_PULSE, .lead2 = &ARP_PLUCK,
     .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK, .hat = HAT_SIXTEENS,
     .arp = ARP_RUN16, .pad = true, .fill = true},
    {.bars = 8, .chords = "3 4 0 5 3 4 4 4", .melody = ION_B, .lead = &LEAD_SAW, .leadOctave = -12,
     .bass = "r.r.r.r.r.r.r.r.", .kick = "x.......x.x.....", .snare = SNARE_BACK, .hat = HAT_EIGHTS,
     .pad = true, .crash = true, .fill = true, .riser = true},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_PULSE, .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .crash = true, .fill = true},
    {.bars = 8, .chords = "5 3 0 4", .bass = "r-------r-------", .kick = KICK_HALF,
     .snare = SNARE_HALF, .hat = HAT_EIGHTS, .arp = ARP_RUN16, .pad = true, .riser = true,
     .level = 0.9f},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_PULSE, .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .crash = true},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_PULSE, .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .fill = true},
    {.bars = 4, .chords = "0 5 4 0", .melody = ION_OUTRO, .lead = &LEAD_SAW, .leadOctave = -12,
     .bass = "r-------r-------", .kick = KICK_HALF, .hat = HAT_EIGHTS, .pad = true, .crash = true,
     .ending = true, .level = 0.9f},
};

// --- Starlit Drift: F major, 100 BPM, pads and bells, half-time ------------------

constexpr const char* STARLIT_A =
    "4:6 2:2 4:4 7:4  6:6 4:2 1:8  2:6 4:2 5:4 7:4  5:8 3:4 1:4 "
    "4:6 2:2 4:4 7:4  6:6 4:2 8:8  9:6 7:2 5:4 7:4  3:8 2:4 1:4";
// The last bar, 11 10 8 6, comes down through the tones of chord 4, seventh included, and leads
// into the chorus.
constexpr const char* STARLIT_B =
    "8:4 7:4 5:4 3:4  5:6 7:2 10:8  9:6 7:2 4:8  6:4 8:4 11:8 "
    "8:4 7:4 5:4 3:4  5:6 7:2 10:8  9:6 7:2 11:8  11:4 10:4 8:4 6:4";
// The high degrees, up to 14, are offset by leadOctave -12 in the sections, which puts degree 0 at
// MIDI 65 - 12 = 53.
constexpr const char* STARLIT_CHORUS =
    "10:6 9:2 7:8  8:6 7:2 6:4 4:4  6:6 7:2 9:8  12:8 11:4 9:4 "
    "10:6 9:2 7:8  8:6 9:2 11:8  14:12 11:4  9:8 7:8";
// 16 + 16 + 32 = 64 steps; the last note lies over both closing bars of chord 0.
constexpr const char* STARLIT_OUTRO = "10:16 8:16 7:32";

// The dots are rests, not holds, so each note is held for 0.8 of a step, 0.12 s at 100 BPM, and
// then released.
constexpr const char* STARLIT_BASS = "r.......r...o...";
constexpr const char* STARLIT_KICK = "x.......x.x.....";
// The figure goes two tones up and one down until it reaches 5, the highest digit AddArp()
// accepts.
constexpr const char* STARLIT_ARP = "0.2.1.3.2.4.3.5.";

// 52 bars, about 125 s at 100 BPM. The chorus has eight chords for eight bars, so it does not
// repeat its harmony. The last section sets no crash, because the final bar of an ending brings
// its own.
constexpr Section STARLIT_SECTIONS[] = {
    {.bars = 4, .chords = "0 4 5 3", .arp = ARP_UPDOWN8, .pad = true, .level = 0.85f},
    {.bars = 8, .chords = "0 4 5 3", .melody = STARLIT_A, .lead = &LEAD_FLUTE, .bass = STARLIT_BASS,
     .kick = KICK_PULSE, .snare = SNARE_HALF, .hat = HAT_EIGHTS, .pad = true, .level = 0.9f},
    {.bars = 8, .chords = "0 4 5 3", .melody = STARLIT_A, .lead = &LEAD_FLUTE, .lead2 = &BELL,
     .bass = STARLIT_BASS, .kick = STARLIT_KICK, .snare = SNARE_HALF, .hat = HAT_EIGHTS,
     .arp = STARLIT_ARP, .pad = true, .crash = true},
    {.bars = 8, .chords = "1 3 0 4", .melody = STARLIT_B, .lead = &LEAD_FLUTE,
     .bass = "r-------r-------", .kick = STARLIT_KICK, .snare = SNARE_HALF, .hat = HAT_SIXTEENS,
     .arp = STARLIT_ARP, .pad = true, .fill = true, .riser = true},
    {.bars = 8, .chords = "3 4 2 5 3 4 0 0", .melody = STARLIT_CHORUS, .lead = &LEAD_FLUTE,
     .leadOctave = -12, .lead2 = &BELL, .bass = STARLIT_BASS, .kick = STARLIT_KICK,
     .snare = SNARE_BACK, .hat = HAT_OFFBEAT, .arp = STARLIT_ARP, .pad = true, .crash = true},
    {.bars = 4, .chords = "0 4 5 3", .bass = "r---------------", .arp = ARP_UPDOWN8, .pad = true,
     .riser = true, .level = 0.85f},
    {.bars = 8, .chords = "3 4 2 5 3 4 0 0", .melody = STARLIT_CHORUS, .lead = &LEAD_FLUTE,
     .leadOctave = -12, .lead2 = &BELL, .bass = STARLIT_BASS, .kick = STARLIT_KICK,
     .snare = SNARE_BACK, .hat = HAT_OFFBEAT, .arp = STARLIT_ARP, .pad = true, .crash = true,
     .fill = true},
    {.bars = 4, .chords = "3 4 0 0", .melody = STARLIT_OUTRO, .lead = &LEAD_FLUTE,
     .leadOctave = -12, .lead2 = &BELL, .bass = "r---------------", .kick = KICK_PULSE, .pad = true,
     .ending = true, .level = 0.85f},
};

// --- Crimson Comet: C dorian, 120 BPM, breakbeat and acid bass -------------------

constexpr const char* CRIMSON_A =
    ".:2 4:2 7:2 4:2 6:4 4:4  .:2 3:2 6:2 3:2 8:4 6:4  .:2 5:2 7:2 5:2 9:4 7:4  4:4 2:4 0:8 "
    ".:2 4:2 7:2 4:2 6:4 4:4  .:2 3:2 6:2 3:2 8:4 6:4  .:2 5:2 7:2 5:2 9:4 7:4  7:4 9:4 11:8";
// Two halves of 64 steps that differ in their last bar: the first climbs from 4 to 11, the second
// falls from 11 to 6.
constexpr const char* CRIMSON_B =
    "9:8 8:4 6:4  8:8 6:4 3:4  7:6 5:2 3:8  4:4 6:4 8:4 11:4 "
    "9:8 8:4 6:4  8:8 6:4 3:4  7:6 5:2 3:8  11:4 10:4 8:4 6:4";
// The second half ends on moving quarter notes instead of a long one, so it pushes on into
// whatever follows.
constexpr const char* CRIMSON_CHORUS =
    "11:6 9:2 7:8  10:6 8:2 6:8  9:4 11:4 13:4 11:4  12:12 10:4 "
    "11:6 9:2 7:8  10:6 8:2 6:8  9:4 11:4 13:4 14:4  12:4 10:4 12:4 14:4";
constexpr const char* CRIMSON_OUTRO = "11:16 10:16 9:16 7:16";

// Notes on steps 0, 3, 6, 8, 11, 13 and 14. 'f' is the fifth of the chord: over a root of 36 in
// chord 0 it plays 43.
constexpr const char* CRIMSON_BASS = "r..r..o.r..r.fo.";
// Steps 0, 6 and 10: two of the three kicks fall between the beats, which makes the break.
constexpr const char* CRIMSON_KICK = "x.....x...x.....";
// The backbeat plus a ghost note at velocity 0.4 on the last sixteenth, leading into the next bar.
constexpr const char* CRIMSON_SNARE = "....x.......x..g";
constexpr const char* CRIMSON_ARP = "0.2.1.3.2.4.3.5.";

// 64 bars of 2 s each. The verses use the broken kick and snare, the choruses switch to four on
// the floor. The 4-bar break before the second chorus drops the pad but keeps the bass and drums.
constexpr Section CRIMSON_SECTIONS[] = {
    {.bars = 4, .chords = "0 6 3 0", .hat = HAT_SIXTEENS, .arp = CRIMSON_ARP, .pad = true,
     .level = 0.85f},
    {.bars = 4, .chords = "0 6 3 0", .bass = CRIMSON_BASS, .kick = CRIMSON_KICK,
     .snare = CRIMSON_SNARE, .hat = HAT_SIXTEENS, .arp = CRIMSON_ARP, .pad = true, .riser = true,
     .level = 0.9f},
    {.bars = 8, .chords = "0 6 3 0", .melody = CRIMSON_A, .lead = &LEAD_SQUARE,
     .bass = CRIMSON_BASS, .kick = CRIMSON_KICK, .snare = CRIMSON_SNARE, .hat = HAT_SIXTEENS,
     .pad = true, .crash = true},
    {.bars = 8, .chords = "0 6 3 0", .melody = CRIMSON_A, .lead = &LEAD_SAW, .bass = CRIMSON_BASS,
     .kick = CRIMSON_KICK, .snare = CRIMSON_SNARE, .hat = HAT_SIXTEENS, .arp = CRIMSON_ARP,
     .pad = true, .fill = true},
    {.bars = 8, .chords = "2 6 3 4", .melody = CRIMSON_B, .lead = &LEAD_SAW,
     .bass = "r-------r---o---", .kick = KICK_HALF, .snare = SNARE_BACK, .hat = HAT_EIGHTS,
     .pad = true, .crash = true, .fill = true, .riser = true},
    {.bars = 8, .chords = "0 6 2 3", .melody = CRIMSON_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_SQUARE, .bass = CRIMSON_BASS, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = CRIMSON_ARP, .pad = true, .crash = true, .fill = true},
    {.bars = 4, .chords = "0 6 3 0", .bass = CRIMSON_BASS, .kick = CRIMSON_KICK,
     .snare = CRIMSON_SNARE, .hat = HAT_SIXTEENS, .arp = ARP_RUN16, .riser = true, .level = 0.9f},
    {.bars = 8, .chords = "0 6 2 3", .melody = CRIMSON_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_SQUARE, .bass = CRIMSON_BASS, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = CRIMSON_ARP, .pad = true, .crash = true},
    {.bars = 8, .chords = "0 6 2 3", .melody = CRIMSON_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_SQUARE, .bass = CRIMSON_BASS, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = CRIMSON_ARP, .pad = true, .fill = true},
    {.bars = 4, .chords = "0 6 3 0", .melody = CRIMSON_OUTRO, .lead = &LEAD_SAW, .leadOctave = -12,
     .bass = "r-------r-------", .kick = KICK_HALF, .hat = HAT_EIGHTS, .pad = true, .crash = true,
     .ending = true, .level = 0.9f},
};

// The position in this table is the song index, and SongSynth::Render() uses the same index for
// the title list, so both must keep one order. Pitches are MIDI notes. echoBeats is in quarter
// notes: 0.75 at 138 BPM is a delay of 0.326 s, three sixteenths.
const Song SONGS[kSongCount] = {
    {.bpm = 138, .tonic = 33, .scale = MINOR, .melodyBase = 57, .padCenter = 62, .arpBase = 69,
     .sevenths = false, .pad = &PAD_SAW, .bass = &BASS_SAW, .arp = &ARP_PLUCK,
     .snareDrum = Drum::Snare, .echoBeats = 0.75f, .echoFeedback = 0.35f, .echoWet = 0.5f,
     .master = 1.17f, .sections = NEBULA_SECTIONS},
    {.bpm = 156, .tonic = 38, .scale = HARMONIC_MINOR, .melodyBase = 62, .padCenter = 62,
     .arpBase = 74, .sevenths = false, .pad = &PAD_SAW, .bass = &BASS_FM, .arp = &ARP_SAW,
     .snareDrum = Drum::Snare, .echoBeats = 0.75f, .echoFeedback = 0.3f, .echoWet = 0.45f,
     .master = 1.08f, .sections = ION_SECTIONS},
    {.bpm = 100, .tonic = 41, .scale = MAJOR, .melodyBase = 65, .padCenter = 64, .arpBase = 77,
     .sevenths = true, .pad = &PAD_SOFT, .bass = &BASS_SUB, .arp = &BELL, .snareDrum = Drum::Rim,
     .echoBeats = 0.75f, .echoFeedback = 0.45f, .echoWet = 0.55f, .master = 1.3f,
     .sections = STARLIT_SECTIONS},
    {.bpm = 120, .tonic = 36, .scale = DORIAN, .melodyBase = 60, .padCenter = 63, .arpBase = 72,
     .sevenths = true, .pad = &PAD_SAW, .bass = &BASS_ACID, .arp = &ARP_PLUCK,
     .snareDrum = Drum::Snare, .echoBeats = 0.5f, .echoFeedback = 0.35f, .echoWet = 0.45f,
     .master = 1.2f, .sections = CRIMSON_SECTIONS},
};
// clang-format on

}  // namespace

// The index is not tested here: it must lie in 0 .. kSongCount - 1, which SongSynth checks before
// each call. The table is static, so the reference stays valid for as long as a stream plays.
const Song& Score(int index) {
    return SONGS[index];
}

}  // namespace songs
