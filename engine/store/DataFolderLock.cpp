#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Replaces the file's contents; a failure only means a second game cannot be told who holds the folder.
void Rewrite(int fd, const std::string& text) {
    if (::ftruncate(fd, 0) == 0) ::pwrite(fd, text.data(), text.size(), 0);
}

long ReadHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(buf, &end, 10);
    return pid > 0 ? pid : 0;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, long& holder,
                                                        std::string& error, Refusal* why) {
    holder = 0;
    auto refuse = [&](Refusal r, std::string text) {
        error = std::move(text);
        if (why) *why = r;
        return nullptr;
    };
    if (why) *why = Refusal::None;
    const std::filesystem::path path = folder / FILE_NAME;
    // No link is followed (O_NOFOLLOW), and what was opened is the thing checked (fstat), so nothing can be swapped
    // in between. O_NONBLOCK keeps a pipe in the file's place from holding the start-up.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP)
            return refuse(Refusal::NotALockFile, path.string() + " is not a lock file (it is a symbolic link)");
        if (e == EISDIR) return refuse(Refusal::NotALockFile, path.string() + " is not a lock file (it is a folder)");
        return refuse(Refusal::CannotMake, "cannot open " + path.string() + ": " + std::strerror(e));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(Refusal::NotALockFile, path.string() + " is not a lock file (it is not a plain file)");
    }
    // A hard link is a second name of a file that may live anywhere on the disk: it is written through as well.
    if (info.st_nlink > 1) {
        ::close(fd);
        return refuse(Refusal::NotALockFile,
                      path.string() + " is not a lock file (it is a hard link to a file elsewhere)");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) {
            holder = ReadHolder(fd);
            ::close(fd);
            return refuse(Refusal::Held, "another game is running on " + folder.string());
        }
        ::close(fd);
        return refuse(Refusal::CannotMake, "cannot lock " + path.string() + ": " + std::strerror(e));
    }
    // Ours now, whatever an earlier (killed) game left in it.
    Rewrite(fd, std::to_string(static_cast<long>(::getpid())) + "\n");
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    // The file stays (removing it could let two later games lock two different files); it is emptied, and the
    // lock goes with the descriptor.
    Rewrite(fd, "");
    ::close(fd);
}

}  // namespace engine
