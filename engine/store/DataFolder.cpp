/*
 * Finds the game's data folder from the environment and reads and writes files in it with plain
 * POSIX calls. The file helpers first turn their argument into a full path through Resolve, which
 * for a relative name works out the folder again and creates it if needed. No descriptor or path
 * is kept between calls. Replacing a whole file goes through a temporary file, fsync and rename,
 * while Append and WriteAt change the file in place without an fsync. ReadFile is ReadRange
 * without a bound.
 */
#include "engine/store/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Unset and empty variables both come back as an empty string, so Path passes over either one.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Creates every missing folder on the way with mode 0700 (an existing folder keeps its mode).
void MakeFolders(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return;
    fs::path sofar;
    for (const auto& part : path) {
        // Grows the path one part at a time, so for "/a/b" it looks at "/", "/a" and then "/a/b",
        // since mkdir makes only the last folder of a path.
        sofar /= part;
        if (sofar.empty() || fs::is_directory(sofar, ec)) continue;
        // EEXIST is accepted because another process may create the folder between the check above
        // and this call.
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) {
            Log("DataFolder: cannot create " + sofar.string() + ": " + std::strerror(errno));
            return;
        }
    }
}

std::string Errno() {
    return std::strerror(errno);
}

// write may take only part of the data: if 100 bytes are asked for and 60 taken, the next round
// sends the remaining 40. On failure errno is left as write set it, for the caller's log line.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

fs::path DataFolder::Path() {
    fs::path folder;
    if (auto dir = Env("RINGROAD_DATA_DIR"); !dir.empty()) {
        folder = dir;
    } else if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) {
        folder = fs::path(xdg) / "ringroad";
    } else if (auto home = Env("HOME"); !home.empty()) {
        folder = fs::path(home) / ".local" / "share" / "ringroad";
    } else {
        Log("DataFolder: neither RINGROAD_DATA_DIR, XDG_DATA_HOME nor HOME is set; using the current folder");
        folder = fs::current_path() / "ringroad-data";
    }
    // The path is returned even when a folder could not be made; the caller then finds out when it
    // opens a file there.
    MakeFolders(folder);
    return folder;
}

fs::path Files::Resolve(const fs::path& nameOrPath) {
    return nameOrPath.is_absolute() ? nameOrPath : DataFolder::Path() / nameOrPath;
}

bool Files::WriteFileAtomic(const fs::path& nameOrPath, std::string_view text) {
    return WriteFileAtomic(nameOrPath, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Files::WriteFileAtomic(const fs::path& nameOrPath, std::span<const std::uint8_t> bytes) {
    const fs::path target = Resolve(nameOrPath);
    fs::path temp = target;
    // The temporary file sits beside the target because rename replaces a file atomically only
    // within one file system. The process id keeps two running processes from sharing a temporary
    // name.
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log("Files: cannot write " + target.string() + ": " + Errno());
        return false;
    }
    // The data must be on the disk before the rename, or a power cut could leave the new name on a
    // file whose contents never arrived.
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // Taken before close and unlink, which may overwrite errno.
    std::string why = ok ? std::string() : Errno();
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        why = Errno();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log("Files: cannot write " + target.string() + ": " + why);
        return false;
    }
    // The rename itself must reach the disk too, or a power cut could bring back the old file.
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened does not turn the
    // result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<Bytes> Files::ReadFile(const fs::path& nameOrPath) {
    // The largest size_t stands for "no limit"; ReadRange reserves by the file's real size, not by
    // this count.
    return ReadRange(nameOrPath, 0, static_cast<std::size_t>(-1));
}

bool Files::Exists(const fs::path& nameOrPath) {
    std::error_code ec;
    return fs::is_regular_file(Resolve(nameOrPath), ec);
}

bool Files::Delete(const fs::path& nameOrPath) {
    const fs::path target = Resolve(nameOrPath);
    // A missing file counts as deleted, so deleting twice succeeds both times.
    if (::unlink(target.c_str()) == 0 || errno == ENOENT) return true;
    Log("Files: cannot delete " + target.string() + ": " + Errno());
    return false;
}

std::int64_t Files::Length(const fs::path& nameOrPath) {
    struct stat st {};
    // A folder or a device also gives -1, as only a regular file has a length here.
    if (::stat(Resolve(nameOrPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool Files::Append(const fs::path& nameOrPath, std::span<const std::uint8_t> bytes) {
    const fs::path target = Resolve(nameOrPath);
    // With O_APPEND the kernel moves to the current end at each write, so no seek is needed. Bytes
    // written before a failure stay in the file.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log("Files: cannot append to " + target.string() + ": " + Errno());
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    if (!ok) Log("Files: cannot append to " + target.string() + ": " + Errno());
    // close stands first so that the descriptor is released even when the write failed.
    return (::close(fd) == 0) && ok;
}

bool Files::WriteAt(const fs::path& nameOrPath, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    const fs::path target = Resolve(nameOrPath);
    // Without O_CREAT a missing file is an error, and without O_TRUNC the bytes around the written
    // range survive.
    int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        Log("Files: cannot open " + target.string() + ": " + Errno());
        return false;
    }
    bool ok = ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0 && WriteAll(fd, bytes.data(), bytes.size());
    if (!ok) Log("Files: cannot write into " + target.string() + ": " + Errno());
    return (::close(fd) == 0) && ok;
}

std::optional<Bytes> Files::ReadRange(const fs::path& nameOrPath, std::uint64_t offset, std::size_t count) {
    const fs::path target = Resolve(nameOrPath);
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Bytes out;
    struct stat st {};
    // The size only serves to reserve memory; the loop below decides how much is read. With 100
    // bytes in the file, offset 90 and count 50, it reserves 10. An offset at or past the end
    // gives an empty result, not nullopt.
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > offset) {
        std::uint64_t left = static_cast<std::uint64_t>(st.st_size) - offset;
        out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(left, count)));
    }
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        ::close(fd);
        return out;
    }
    std::uint8_t buffer[65536];
    while (out.size() < count) {
        // Never asks for more than is still wanted: a count of 100000 is read as at most 65536 and
        // then 34464 bytes when the reads come back full.
        std::size_t want = std::min(sizeof buffer, count - out.size());
        ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log("Files: cannot read " + target.string() + ": " + Errno());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return out;
}

}  // namespace engine
