// libFuzzer target: the preference store's loader on any file.
//
// Whatever preferences.json holds, opening the store must either load it (the
// file stays byte for byte; a copy beside it when keys were reset) or move it
// aside byte for byte; and what the store then holds must survive a save and a
// reload unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder() {
    // A memory file system when there is one: the store flushes every save.
    static const fs::path folder = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("velkaro-fuzz-prefs-" + std::to_string(::getpid()));
        fs::remove_all(f);
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetQuiet(true);
    Folder();  // made before the handler is registered, so it outlives the handler
    std::atexit([] { fs::remove_all(Folder()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path folder = Folder();
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    const std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder / "preferences.json";
    std::ofstream(file, std::ios::binary) << input;

    std::string saved;
    {
        eng::PreferenceStore store;
        store.Open(folder.string());
        Check(store.CanSave());
        int copies = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("preferences.json.damaged-", 0) == 0) {
                Check(Read(e.path()) == input);
                ++copies;
            }
        }
        Check(copies <= 1);
        if (fs::exists(file))
            Check(Read(file) == input);
        else
            Check(copies == 1);

        Check(store.Save());
        saved = store.Serialize();
        Check(Read(file) == saved);
    }
    eng::PreferenceStore again;
    again.Open(folder.string());
    Check(again.Serialize() == saved);
    return 0;
}
