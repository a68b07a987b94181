// libFuzzer target: the replay reader on any text.
//
// A replay is untrusted input (a downloaded run, a run sent to a score service):
// whatever it holds, Parse must return, either with the replay or with an error naming
// a line, and never crash, hang or grow without bound. What it reads must be what the
// game can play: every event formats and reads back the same, every frame time lies in
// the range a run accepts, and every verb is one a player uses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/Extensions.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "engine/core/Log.h"

namespace {

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t space = text.find(' ', at);
        words.push_back(text.substr(at, space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    return words;
}

bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckEvent(const eng::PlatformEvent& e) {
    const std::string text = app::FormatEvent(e);
    eng::PlatformEvent back;
    std::string error;
    if (!app::ParseEvent(Split(text), back, error)) std::abort();
    if (app::FormatEvent(back) != text || back.kind != e.kind || back.id != e.id ||
        !Same(back.x, e.x) || !Same(back.y, e.y) || back.width != e.width ||
        back.height != e.height || !Same(back.dpi, e.dpi))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetQuiet(true);
    app::RegisterExtensions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::ReplayFile file;
    std::string error;
    if (!app::ReplayFile::Parse(text, "fuzz.replay", file, error)) {
        if (error.rfind("fuzz.replay:", 0) != 0) std::abort();  // FILE:LINE: ...
        return 0;
    }
    auto checkVerbs = [](const std::vector<app::ScriptLine>& verbs) {
        for (const app::ScriptLine& line : verbs)
            if (!app::IsReplayVerb(line.verb)) std::abort();
    };
    for (const app::ReplayFrame& frame : file.frames) {
        if (!(frame.dt >= app::kMinFrameTime) || !(frame.dt <= app::kMaxFrameTime)) std::abort();
        checkVerbs(frame.verbs);
        for (const eng::PlatformEvent& e : frame.events) CheckEvent(e);
    }
    checkVerbs(file.trailing);
    if (file.ended != file.cut.empty()) std::abort();  // whole, or says where it stops
    return 0;
}
