#pragma once
// The audio's harness extensions, registered from RegisterExtensions:
//
//   --export-audio DIR   writes every sound effect and song of the game's content to DIR
//                        as WAV files (SfxExplosion1.wav .. SfxWeaponRocket.wav, Song0.wav,
//                        Song1.wav, ..., by playlist index) and ends the run before its
//                        first frame. Implies a headless run. Exit code 1 when a file
//                        cannot be written.
//   state dump key  music   { song: index in the playlist of the song the music player
//                           holds, or null; playing: whether it is audible now }, or null
//                           when the scene has no music player.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace app {

void RegisterAudioHarness();

// The "music" section of the state dump.
nlohmann::json MusicDump();

// A clip with the file name it is exported under (without ".wav").
using NamedClip = std::pair<std::string, const eng::AudioClip*>;

// Every sound effect and song of the content, in the order and with the names above.
std::vector<NamedClip> ContentClips();

// Writes each clip as <name>.wav into `directory` (made when missing); false when any
// file could not be written (each failure has its log line). Null clips are left out.
bool ExportAudio(const std::string& directory, const std::vector<NamedClip>& clips);

}  // namespace app
