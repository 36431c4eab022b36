#include "engine/store/DataFolderLock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

#include "StoreTestSupport.h"

using engine::DataFolderLock;

namespace {

std::string LockFileText(const std::filesystem::path& folder) {
    std::ifstream in(folder / DataFolderLock::FILE_NAME);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DataFolderLock, ASecondGameOnTheFolderIsToldWhoHoldsItUntilTheFirstLetsGo) {
    TempFolder folder;
    long holder = -1;
    std::string error;
    auto first = DataFolderLock::Acquire(folder.path, holder, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(LockFileText(folder.path), std::to_string(::getpid()) + "\n");

    // A second open of the file is a second lock, even in this process.
    EXPECT_EQ(DataFolderLock::Acquire(folder.path, holder, error), nullptr);
    EXPECT_EQ(holder, ::getpid());
    EXPECT_NE(error.find("another game"), std::string::npos) << error;

    first.reset();
    EXPECT_NE(DataFolderLock::Acquire(folder.path, holder, error), nullptr);
}

TEST(DataFolderLock, TheLockOfAKilledGameIsTakenOver) {
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long h = 0;
        std::string e;
        auto lock = DataFolderLock::Acquire(folder.path, h, e);
        const char ok = lock ? 1 : 0;
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    long holder = 0;
    std::string error;
    EXPECT_EQ(DataFolderLock::Acquire(folder.path, holder, error), nullptr);
    EXPECT_EQ(holder, child);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The killed game's process id is still in the file; the lock itself went with it.
    EXPECT_EQ(LockFileText(folder.path), std::to_string(child) + "\n");
    auto lock = DataFolderLock::Acquire(folder.path, holder, error);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_EQ(LockFileText(folder.path), std::to_string(::getpid()) + "\n");
}

TEST(DataFolderLock, AFolderWhereNoLockFileCanBeMadeIsReported) {
    TempFolder folder;
    long holder = -1;
    std::string error;
    EXPECT_EQ(DataFolderLock::Acquire(folder.path / "missing", holder, error), nullptr);
    EXPECT_EQ(holder, 0);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
