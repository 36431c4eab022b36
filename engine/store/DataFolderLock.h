// One running game per data folder. Two games on one folder would write the same recording and preferences over
// each other, so the game takes the folder's lock file ("ringroad.lock", holding its process id) at start-up and
// holds it until it exits. The lock is the kernel's (flock), so a game that was killed leaves no lock behind: the
// next start takes the file over.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "ringroad.lock";

    // Why there is no lock.
    enum class Refusal {
        None,
        Held,          // another process holds it (`holder` names it when the file says)
        NotALockFile,  // something else stands in its place: a folder, a symbolic link, a pipe, a device
        CannotMake,    // the file cannot be made (a folder that cannot be written)
    };

    // Takes the lock of the folder. Null when another process holds it (`holder` gets its process id, 0 if
    // unknown), when something other than a plain file stands in the lock file's place, or when the lock file
    // cannot be made; `error` says why and `why` (when given) which. A symbolic link is never followed, so
    // nothing outside the folder is ever written.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, long& holder,
                                                   std::string& error, Refusal* why = nullptr);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd(fd) {}
    int fd;
};

}  // namespace engine
