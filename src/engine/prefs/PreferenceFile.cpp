#include "engine/prefs/PreferenceFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace eng::prefs {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::strerror(error);
}

// Writes all of `text`, flushes it to the disk and closes `fd` (always). On a
// failure `error` is the errno of the call that failed, and `step` names it.
bool WriteFlushClose(int fd, std::string_view text, int& error, const char*& step) {
    const char* p = text.data();
    size_t left = text.size();
    bool ok = true;
    while (ok && left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            step = "cannot write";
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        step = "cannot flush";
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        step = "cannot close";
        ok = false;
    }
    return ok;
}

// Fills the file just created at `name` and closes `fd`; on a failure the file is
// removed again.
bool FillNewFile(int fd, const std::string& name, std::string_view text, std::string& error) {
    int e = 0;
    const char* step = "";
    if (WriteFlushClose(fd, text, e, step)) return true;
    ::unlink(name.c_str());
    error = std::string(step) + " " + name + ": " + Reason(e);
    return false;
}

}  // namespace

ReadResult ReadCapped(const std::string& path, size_t maxBytes, std::string& text,
                      std::string& error) {
    text.clear();
    // Non-blocking, so a FIFO planted at the name cannot hold the start-up.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return ReadResult::Missing;
        error = "cannot read " + path + ": " + Reason(e);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        error = "cannot read " + path + ": " + Reason(e);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "cannot read " + path + ": " +
                (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
        return ReadResult::Failed;
    }
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // The size may change while reading; never read more than one byte past the cap.
    text.resize(size_t(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got > maxBytes) break;
            text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            text.clear();
            error = "cannot read " + path + ": " + Reason(e);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        text.clear();
        return ReadResult::TooLarge;
    }
    text.resize(got);
    return ReadResult::Read;
}

std::string TempPrefix(const std::string& path) {
    return path + ".tmp-";
}

bool ReplaceAtomically(const std::string& path, std::string_view text, std::string& error,
                       bool& folderSynced) {
    folderSynced = true;
    // mkostemp opens with O_CREAT|O_EXCL and a random name: it never opens a file
    // or follows a symlink that was there before, and two writers never share a name.
    std::string temp = TempPrefix(path) + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path + ": " + Reason(errno);
        return false;
    }
    if (!FillNewFile(fd, temp, text, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        error = "cannot replace " + path + ": " + Reason(e);
        return false;
    }

    // The rename lives in the folder: sync it too, or a power cut may undo it.
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(1, '.') : parent.string();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        const int e = errno;
        // Some file systems cannot sync a folder at all; that is no failure of ours.
        if (e != EINVAL && e != EROFS) {
            folderSynced = false;
            error = "cannot sync the folder " + folder + ": " + Reason(e);
        }
    }
    if (dir >= 0) ::close(dir);
    return true;
}

bool WriteNewFile(const std::string& path, std::string_view text, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + path + ": " + Reason(errno);
        return false;
    }
    return FillNewFile(fd, path, text, error);
}

void RemoveStaleTempFiles(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = TempPrefix(target.filename().string());
    std::error_code ec;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Unlinking removes a planted symlink itself, never what it points at.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
            ::unlink(it->path().c_str());
    }
}

FolderLock::Outcome FolderLock::Acquire(const std::string& lockPath, std::string& error) {
    Release();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open the lock file " + lockPath + ": " + Reason(errno);
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Outcome::HeldElsewhere;
        if (e == ENOLCK || e == EOPNOTSUPP || e == EINVAL) return Outcome::Unsupported;
        error = "cannot lock " + lockPath + ": " + Reason(e);
        return Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Held;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

std::string EscapeForLog(std::string_view text, size_t maxChars) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    const size_t n = std::min(text.size(), maxChars);
    out.reserve(n + 8);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (text.size() > maxChars) out += "...";
    return out;
}

}  // namespace eng::prefs
