#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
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
                                                        std::string& error) {
    holder = 0;
    const std::filesystem::path path = folder / FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            holder = ReadHolder(fd);
            error = "another game is running on " + folder.string();
        } else {
            error = "cannot lock " + path.string() + ": " + std::strerror(why);
        }
        ::close(fd);
        return nullptr;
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
