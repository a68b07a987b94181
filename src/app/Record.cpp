/*
 * Gathers a session's lines in pending_ and writes them out together at each Flush, to a file, an
 * open descriptor or a memory stream. The ways to open all end in Begin, which sets file_ and
 * writes the header; a non-null file_ is what counts as recording. The size cap, a nearly full
 * disk or a failed write closes file_ and sets stopped_, after which Flush and End return at once.
 */
#include "app/Record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>

#include "app/Replay.h"
#include "engine/core/Log.h"
#include "game/DailyRecord.h"

namespace app {
namespace {

// Blocks open to an unprivileged process times the block size: 1000 blocks of 4096 bytes are
// 4096000, below the 4194304 of kDiskReserve, so Flush would stop there.
uint64_t DiskFree(int fd) {
    struct statvfs disk {};
    if (::fstatvfs(fd, &disk) != 0) return UINT64_MAX;  // unknown: no reason to stop
    return uint64_t(disk.f_bavail) * uint64_t(disk.f_frsize);
}

// An empty probe means DiskFree. A static inside the function is ready at its first use, whatever
// the order in which globals are set up.
Recorder::FreeSpace& FreeSpaceProbe() {
    static Recorder::FreeSpace probe;
    return probe;
}

}  // namespace

void Recorder::SetFreeSpace(FreeSpace probe) {
    FreeSpaceProbe() = std::move(probe);
}

// Closing without End leaves a file without its end line, which a reader takes as cut short.
Recorder::~Recorder() {
    if (file_) {
        Flush();
        std::fclose(file_);
    }
    // The buffer of open_memstream is the caller's to free, and only after fclose, which may still
    // move it. Null for a recording to a file.
    std::free(memory_);
}

bool Recorder::OpenInMemory(const std::string& name, const ReplayHeader& h, uint64_t maxBytes) {
    // The stream keeps the addresses of these two members and updates them, so the object has to
    // stay where it is while recording.
    std::FILE* file = ::open_memstream(&memory_, &memorySize_);
    if (!file) {
        eng::Log::Warn("record: no memory for " + name + "; it is not recorded");
        return false;
    }
    inMemory_ = true;
    return Begin(file, name, h, maxBytes);
}

std::string Recorder::Text() const {
    // The buffer and its size are settled once the stream is closed, hence the test for file_.
    if (!inMemory_ || file_ || !memory_) return {};
    return std::string(memory_, memorySize_);
}

bool Recorder::IsOutputVerb(const std::string& verb) {
    // `boards` reaches the score service: what it shows cannot be played again.
    return verb == "dump" || verb == "screenshot" || verb == "quit" || verb == "boards";
}

bool Recorder::Open(const std::string& path, const ReplayHeader& h, uint64_t maxBytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        eng::Log::Warn("record: cannot write " + path + "; the session is not recorded");
        return false;
    }
    return Open(fd, path, h, maxBytes);
}

bool Recorder::Open(int fd, const std::string& path, const ReplayHeader& h, uint64_t maxBytes) {
    struct stat info {};
    regular_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // A file that was there keeps the mode it had; a replay carries the preferences.
    if (regular_) ::fchmod(fd, 0600);
    std::FILE* file = ::fdopen(fd, "wb");
    // Without a stream the descriptor is still ours to close.
    if (!file) {
        ::close(fd);
        eng::Log::Warn("record: cannot write " + path + "; the session is not recorded");
        return false;
    }
    return Begin(file, path, h, maxBytes);
}

bool Recorder::Begin(std::FILE* file, const std::string& path, const ReplayHeader& h,
                     uint64_t maxBytes) {
    file_ = file;
    path_ = path;
    maxBytes_ = maxBytes;
    // Appended rather than added up: GCC 12 warns falsely on a literal plus a string here.
    std::string format = "velkaro-replay ";
    format += std::to_string(ReplayFile::kFormat);
    // ReplayFile::Parse wants this line first, and the seed before any frame line.
    Line(format);
    Line("version " + h.version);
    Line("content " + Hex(h.content));
    Line("seed " + std::to_string(h.seed));
    Line("window " + std::to_string(h.windowWidth) + " " + std::to_string(h.windowHeight));
    Line("screen " + std::to_string(h.screenWidth) + " " + std::to_string(h.screenHeight) + " " +
         ExactFloat(h.dpi));
    for (const auto& [name, value] : h.options)
        Line("option " + name + (value.empty() ? "" : " " + value));
    Line(WithNumbers("songs-ready", h.songsReady));
    if (h.run == "hardcore") Line("run hardcore");
    if (h.run == "daily") Line("run daily " + DailyRecord::ChallengeOf(h.runDay).Date());
    if (!h.windowPlace.empty()) Line(FormatPlace(h.windowPlace));
    for (const auto& pref : h.prefs) Line("pref " + pref.key + " " + pref.type + " " + pref.value);
    // This may already stop the recording at its cap; Begin still returns true, and Recording()
    // tells.
    Flush();
    return true;
}

void Recorder::Line(const std::string& text) {
    pending_ += text;
    pending_ += '\n';
}

void Recorder::Verb(int64_t frame, const ScriptLine& line) {
    if (!IsReplayVerb(line.verb)) return;
    std::string text = std::to_string(frame) + " do " + line.verb;
    for (const std::string& arg : line.args) text += " " + arg;
    Line(text);
}

void Recorder::Frame(int64_t frame, float dt) {
    Line(std::to_string(frame) + " frame " + ExactFloat(dt));
}

void Recorder::Event(int64_t frame, const eng::PlatformEvent& event) {
    // Playing the verb again raises these events again; recorded too, they would arrive twice.
    if (!inVerb_) Line(std::to_string(frame) + " event " + FormatEvent(event));
}

void Recorder::Song(int64_t frame, int index) {
    Line(std::to_string(frame) + " song-ready " + std::to_string(index));
}

void Recorder::WindowPlace(int64_t frame, const std::vector<int>& place) {
    Line(std::to_string(frame) + " " + FormatPlace(place));
}

// Needs an open file_. The lines of the unfinished frame are dropped, so the file ends on a whole
// one.
void Recorder::Stop(const std::string& why) {
    std::fputs(("# the recording stops here: " + why + "\n").c_str(), file_);
    std::fclose(file_);
    file_ = nullptr;
    stopped_ = true;
    pending_.clear();
    eng::Log::Warn("record: " + path_ + ": " + why + "; the recording stops there");
}

void Recorder::Flush() {
    if (!file_ || pending_.empty()) return;
    // With a cap of 1000 and 990 written, 10 more bytes fit and 11 stop the recording.
    if (maxBytes_ && written_ + pending_.size() > maxBytes_) return Stop("it reached its size cap");
    if (regular_) {
        const int fd = ::fileno(file_);
        const uint64_t free = FreeSpaceProbe() ? FreeSpaceProbe()(fd) : DiskFree(fd);
        if (free < kDiskReserve + pending_.size())
            return Stop("the disk is nearly full, and the saved game comes first");
    }
    written_ += pending_.size();
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size() ||
        std::fflush(file_) != 0) {
        eng::Log::Warn("record: cannot write " + path_ + "; the recording stops here");
        std::fclose(file_);
        file_ = nullptr;
        stopped_ = true;
    }
    pending_.clear();
}

void Recorder::End(int64_t frames, uint64_t state) {
    if (!file_) return;
    Line("end " + std::to_string(frames) + " " + Hex(state));
    Flush();
    // Flush may have closed the file itself.
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace app
