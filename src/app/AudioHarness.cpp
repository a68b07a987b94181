/*
 * Adds an audio export option and a "music" state-dump section to the harness. The option's first
 * callback checks the directory and shapes the run's options; its second, handed the Harness,
 * gathers clips with ContentClips, passes them to ExportAudio and asks to quit. Clips travel as
 * names with borrowed pointers, so the content and the song list must outlive the export.
 * MusicDump takes no part in this and reads the current scene when called.
 */
#include "app/AudioHarness.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "app/OptionRegistry.h"
#include "app/Options.h"
#include "audio/MusicS.h"
#include "content/Content.h"
#include "content/SongLoaderS.h"
#include "content/WeaponKinds.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/platform/StateDump.h"
#include "engine/scene/Scene.h"

namespace app {

// The first MusicS in scene order answers. A negative song number becomes null, while "playing" is
// still reported.
nlohmann::json MusicDump() {
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return nullptr;
    for (const auto& o : scene->Objects()) {
        if (o->IsDestroying()) continue;
        if (auto* music = o->Get<MusicS>()) {
            const int song = music->CurrentSongNumber();
            return {{"song", song >= 0 ? nlohmann::json(song) : nlohmann::json()},
                    {"playing", music->IsPlaying()}};
        }
    }
    return nullptr;
}

std::vector<NamedClip> ContentClips() {
    const content::Content& c = content::Get();
    // The songs become streams when first wanted; the export wants all of them now.
    content::SongLoaderS::MakeAllReady();
    std::vector<NamedClip> clips = {
        {"SfxExplosion1", &c.SfxExplosion1},
        {"SfxExplosion2", &c.SfxExplosion2},
    };
    // A kind with a null soundName gets no file; a std::string cannot be built from a null
    // pointer.
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.soundName) clips.emplace_back(kind.soundName, &c.WeaponSound(kind.type));
    const auto& songs = content::SongLoaderS::GameClips();
    for (size_t i = 0; i < songs.size(); ++i)
        clips.emplace_back("Song" + std::to_string(i), songs[i].get());
    return clips;
}

// One failed clip does not stop the rest: with three clips and one failure, two files are counted
// and the result is false.
bool ExportAudio(const std::string& directory, const std::vector<NamedClip>& clips) {
    // With an error_code, failure is reported in ec instead of thrown; a directory that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        eng::Log::Error("export-audio: cannot make the directory " + directory + " (" +
                        ec.message() + ")");
        return false;
    }
    const std::filesystem::path dir(directory);
    bool ok = true;
    int written = 0;
    for (const auto& [name, clip] : clips) {
        if (!clip) continue;
        // Only a warning: the clip still goes to WriteWav, whose result alone decides success.
        if (!eng::AudioSource::IsReady(clip))
            eng::Log::Warn("export-audio: " + name + " has no samples");
        if (eng::WriteWav(*clip, (dir / (name + ".wav")).string()))
            ++written;
        else
            ok = false;
    }
    eng::Log::Write("export-audio: " + std::to_string(written) + " files in " + directory);
    return ok;
}

void RegisterAudioHarness() {
    OptionRegistry::Register({"export-audio", "DIR",
                              "writes every sound and song as WAV files into DIR and exits",
                              [](const std::string& v, Options& options) -> std::string {
                                  if (v.empty()) return "expected a directory";
                                  // Nothing is shown or played: the run ends before its first
                                  // frame.
                                  options.headless = true;
                                  options.noPreferences = true;
                                  // A length already set is kept.
                                  if (!options.frames && !options.seconds) options.frames = 0;
                                  return "";
                              },
                              [](Harness& h, const std::string& v) {
                                  if (!ExportAudio(v, ContentClips())) h.SetExitCode(1);
                                  h.RequestQuit();
                              }});
    eng::StateDump::Register("music", &MusicDump);
}

}  // namespace app
