/*
 * Keeps each waiting run as a numbered file in one folder, and that folder is the only record: no
 * list is held in memory, so a queue made later finds what an earlier one left. Add checks the
 * run's size, the folder and the free disk space, then drops old files until the run fits and
 * writes it under the next number. It relies on the sorted order of Waiting both to pick the
 * oldest file and to find the highest number.
 */
#include "game/RunQueue.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/prefs/PreferenceFile.h"
#include "util/MultiExtender.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".run";
constexpr size_t kDigits = 12;

// The queue's files are "<12 digits>.run"; anything else in the folder is left alone.
bool IsRunFile(const fs::path& path) {
    const std::string name = path.filename().string();
    // The 4 here is the length of kSuffix, so a suffix of another length needs both places
    // changed.
    if (name.size() != kDigits + 4 || name.compare(kDigits, 4, kSuffix) != 0) return false;
    return std::all_of(name.begin(), name.begin() + kDigits,
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A size that cannot be read counts as 0, so one bad file does not stop Add.
uint64_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const uint64_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

RunQueue::RunQueue(std::string folder, Limits limits)
    : folder_(std::move(folder)), limits_(limits) {}

std::vector<std::string> RunQueue::Waiting() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (IsRunFile(it->path()) && it->is_regular_file(ec) && !it->is_symlink(ec))
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());  // fixed-width counters sort by age
    return files;
}

bool RunQueue::Add(const std::string& run, std::string& error) {
    if (run.size() > limits_.maxBytes) {
        error = "the run is larger than the queue (" + std::to_string(run.size()) + " bytes)";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = "cannot make " + folder_ + ": " + ec.message();
        return false;
    }
    ::chmod(folder_.c_str(), 0700);
    struct statvfs disk {};
    // If statvfs fails, the free space is unknown and this check is passed over.
    if (::statvfs(folder_.c_str(), &disk) == 0 &&
        uint64_t(disk.f_bavail) * disk.f_frsize < run.size() + limits_.keepFreeBytes) {
        error =
            "the disk is nearly full; the run is not kept, so that saving the game still can be";
        return false;
    }
    std::vector<std::string> files = Waiting();
    uint64_t bytes = run.size();
    for (const std::string& f : files) bytes += SizeOf(f);
    size_t oldest = 0;
    // The + 1 counts the new run: with maxRuns 20 and 20 files waiting, 21 > 20 drops one, then 20
    // > 20 ends the loop.
    while (oldest < files.size() &&
           (files.size() - oldest + 1 > limits_.maxRuns || bytes > limits_.maxBytes)) {
        bytes -= SizeOf(files[oldest]);
        Remove(files[oldest]);
        Assets::MultiExtender::Log("RunQueue: the oldest waiting run is dropped for a new one");
        ++oldest;
    }
    // `files` still names those just dropped, so numbering goes on even when all of them went:
    // after 000000000007.run comes 000000000008.run. An empty folder starts again at 1.
    uint64_t next = 1;
    if (!files.empty())
        next = std::stoull(fs::path(files.back()).filename().string().substr(0, kDigits)) + 1;
    std::string name = std::to_string(next);
    name = std::string(kDigits - std::min(kDigits, name.size()), '0') + name + kSuffix;
    bool synced = true;
    const std::string path = (fs::path(folder_) / name).string();
    if (!eng::prefs::ReplaceAtomically(path, run, error, synced)) return false;
    ::chmod(path.c_str(), 0600);
    return true;
}

std::string RunQueue::Read(const std::string& file) const {
    std::string text, error;
    if (eng::prefs::ReadCapped(file, limits_.maxBytes, text, error) == eng::prefs::ReadResult::Read)
        return text;
    Assets::MultiExtender::Log("RunQueue: " + file + " cannot be read; it is dropped");
    Remove(file);
    return "";
}

void RunQueue::Remove(const std::string& file) const {
    std::error_code ec;
    fs::remove(file, ec);
}
