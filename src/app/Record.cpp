#include "app/Record.h"

#include "app/Replay.h"
#include "engine/core/Log.h"

namespace app {

Recorder::~Recorder() {
    if (file_) {
        Flush();
        std::fclose(file_);
    }
}

bool Recorder::IsOutputVerb(const std::string& verb) {
    return verb == "dump" || verb == "screenshot" || verb == "quit";
}

bool Recorder::Open(const std::string& path, const ReplayHeader& h, uint64_t maxBytes) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        eng::Log::Warn("record: cannot write " + path + "; the session is not recorded");
        return false;
    }
    path_ = path;
    maxBytes_ = maxBytes;
    Line("velkaro-replay " + std::to_string(ReplayFile::kFormat));
    Line("version " + h.version);
    Line("content " + Hex(h.content));
    Line("seed " + std::to_string(h.seed));
    Line("window " + std::to_string(h.windowWidth) + " " + std::to_string(h.windowHeight));
    Line("screen " + std::to_string(h.screenWidth) + " " + std::to_string(h.screenHeight) + " " +
         ExactFloat(h.dpi));
    for (const auto& [name, value] : h.options)
        Line("option " + name + (value.empty() ? "" : " " + value));
    Line(WithNumbers("songs-ready", h.songsReady));
    if (!h.windowPlace.empty()) Line(FormatPlace(h.windowPlace));
    for (const auto& pref : h.prefs) Line("pref " + pref.key + " " + pref.type + " " + pref.value);
    Flush();
    return true;
}

void Recorder::Line(const std::string& text) {
    pending_ += text;
    pending_ += '\n';
}

void Recorder::Verb(int64_t frame, const ScriptLine& line) {
    if (IsOutputVerb(line.verb)) return;
    std::string text = std::to_string(frame) + " do " + line.verb;
    for (const std::string& arg : line.args) text += " " + arg;
    Line(text);
}

void Recorder::Frame(int64_t frame, float dt) {
    Line(std::to_string(frame) + " frame " + ExactFloat(dt));
}

void Recorder::Event(int64_t frame, const eng::PlatformEvent& event) {
    if (!inVerb_) Line(std::to_string(frame) + " event " + FormatEvent(event));
}

void Recorder::Song(int64_t frame, int index) {
    Line(std::to_string(frame) + " song-ready " + std::to_string(index));
}

void Recorder::WindowPlace(int64_t frame, const std::vector<int>& place) {
    Line(std::to_string(frame) + " " + FormatPlace(place));
}

void Recorder::Flush() {
    if (!file_ || pending_.empty()) return;
    if (maxBytes_ && written_ + pending_.size() > maxBytes_) {
        std::fputs("# the recording stops here: it reached its size cap\n", file_);
        std::fclose(file_);
        file_ = nullptr;
        eng::Log::Warn("record: " + path_ + " reached its size cap; the recording stops there");
        return;
    }
    written_ += pending_.size();
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size() ||
        std::fflush(file_) != 0) {
        eng::Log::Warn("record: cannot write " + path_ + "; the recording stops here");
        std::fclose(file_);
        file_ = nullptr;
    }
    pending_.clear();
}

void Recorder::End(int64_t frames, uint64_t state) {
    if (!file_) return;
    Line("end " + std::to_string(frames) + " " + Hex(state));
    Flush();
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace app
