/*
 * Checks that a data folder has one holder at a time, by way of a lock file carrying the holder's
 * process id. Acquire returns an owning pointer, or null together with the holder's id, an error
 * text and, if asked for, a reason. The tests try a second lock in one process, a holder that is
 * killed, other things standing in the lock file's place, and a folder that does not exist.
 */
#include "engine/store/DataFolderLock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "StoreTestSupport.h"

using engine::DataFolderLock;

namespace {

std::string LockFileText(const std::filesystem::path& folder) {
    std::ifstream in(folder / DataFolderLock::FILE_NAME);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string.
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
    // holder started at -1, which is no process id, so an Acquire that never filled it in would
    // fail here.
    EXPECT_EQ(holder, ::getpid());
    EXPECT_NE(error.find("another game"), std::string::npos) << error;

    // The lock lasts as long as the object, so it has to be destroyed before the next Acquire can
    // succeed.
    first.reset();
    EXPECT_NE(DataFolderLock::Acquire(folder.path, holder, error), nullptr);
}

TEST(DataFolderLock, TheLockOfAKilledGameIsTakenOver) {
    TempFolder folder;
    // The pipe holds the parent back until the child has tried for the lock; otherwise the parent
    // could get there first and take the folder itself.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long h = 0;
        std::string e;
        auto lock = DataFolderLock::Acquire(folder.path, h, e);
        const char ok = lock ? 1 : 0;
        // The child must not return into gtest, so it leaves through _exit, which skips the exit
        // handlers and buffered output copied from the parent.
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        // Keeps the lock object alive until SIGKILL, which runs no destructors, so the child never
        // lets go by itself.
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
    // The id left in the file must not count as a holder: Acquire succeeds and puts this process's
    // id in its place.
    auto lock = DataFolderLock::Acquire(folder.path, holder, error);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_EQ(LockFileText(folder.path), std::to_string(::getpid()) + "\n");
}

// Anything but a plain file of its own in the lock's place is refused, and nothing it points at is touched: the
// game would otherwise write its process id into (and at exit empty) a file anywhere on the disk.
TEST(DataFolderLock, ALinkOrFolderInTheLocksPlaceIsRefusedAndWhatItNamesIsUnchanged) {
    TempFolder folder, elsewhere;
    const auto lock = folder.path / DataFolderLock::FILE_NAME;
    const auto target = elsewhere.path / "notes.txt";
    const std::string text = "the player's own notes\n";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a symbolic link to a file elsewhere", [&] { std::filesystem::create_symlink(target, lock); }},
        {"a symbolic link to nothing yet",
         [&] { std::filesystem::create_symlink(elsewhere.path / "made-by-the-game", lock); }},
        {"a hard link to a file elsewhere", [&] { std::filesystem::create_hard_link(target, lock); }},
        {"a folder", [&] { std::filesystem::create_directory(lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(target) << text; }
        // Comes after the target is written, since a hard link can be made only to a file that
        // exists.
        c.make();
        long holder = -1;
        std::string error;
        auto refusal = DataFolderLock::Refusal::None;
        EXPECT_EQ(DataFolderLock::Acquire(folder.path, holder, error, &refusal), nullptr);
        EXPECT_EQ(refusal, DataFolderLock::Refusal::NotALockFile);
        EXPECT_NE(error.find("is not a lock file"), std::string::npos) << error;
        // Goes from -1 to 0: the lock was refused, yet no process holds it.
        EXPECT_EQ(holder, 0);
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        // Opening the dangling link with plain creation would have made this file.
        EXPECT_FALSE(std::filesystem::exists(elsewhere.path / "made-by-the-game"));
        // For a symbolic link this removes the link and not what it names, and for a folder the
        // folder itself, so the next case starts with the place empty.
        std::filesystem::remove_all(lock);
    }
    // With the thing gone, the folder locks as usual.
    long holder = 0;
    std::string error;
    EXPECT_NE(DataFolderLock::Acquire(folder.path, holder, error), nullptr) << error;
}

TEST(DataFolderLock, AFolderWhereNoLockFileCanBeMadeIsReported) {
    TempFolder folder;
    long holder = -1;
    std::string error;
    EXPECT_EQ(DataFolderLock::Acquire(folder.path / "missing", holder, error), nullptr);
    EXPECT_EQ(holder, 0);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // The reason is an optional last argument; the call above does without it.
    auto refusal = DataFolderLock::Refusal::None;
    DataFolderLock::Acquire(folder.path / "missing", holder, error, &refusal);
    EXPECT_EQ(refusal, DataFolderLock::Refusal::CannotMake);
}

}  // namespace
