#include "engine/store/PreferenceStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <iterator>

#include "FaultyVfs.h"
#include "StoreTestSupport.h"
#include "engine/core/Log.h"

using engine::PreferenceStore;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(File()); }
    std::filesystem::path File() const { return folder.path / "prefs.db"; }
    TempFolder folder;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningWithTheirTypes) {
    {
        auto store = Open();
        EXPECT_TRUE(store->SetInt("count_coin_int", -42));
        EXPECT_TRUE(store->SetFloat("LevelRecordTime3", 61.25f));
        EXPECT_TRUE(store->SetString("count_coin", "4600000"));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetString("chinese", "\xe4\xb8\xad\xe6\x96\x87"));
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("count_coin_int"), -42);
    EXPECT_FLOAT_EQ(store->GetFloat("LevelRecordTime3", -1.f), 61.25f);
    EXPECT_EQ(store->GetString("count_coin"), "4600000");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "none"), "");
    EXPECT_EQ(store->GetString("chinese"), "\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_FALSE(store->HasKey("never_written"));
    EXPECT_EQ(store->GetInt("UnlockChapterLevel0", -1), -1);
}

TEST_F(PreferenceStoreTest, AKeyReadAsAnotherTypeAnswersTheDefault) {
    auto store = Open();
    store->SetInt("i", 7);
    store->SetFloat("f", 0.5f);
    store->SetString("s", "12");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    } cases[] = {
        {"i", 7, -1.f, "def"},
        {"f", -1, 0.5f, "def"},
        {"s", -1, -1.f, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
        EXPECT_FLOAT_EQ(store->GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "def"), c.asText);
    }
    // Writing another type replaces the old value and its type.
    store->SetString("i", "now text");
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "now text");
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreStoredLiterallyEvenWhenTheyLookLikeSql) {
    auto store = Open();
    const std::string key = "x'); DROP TABLE prefs; --";
    store->SetString(key, "a'b\"c");
    store->SetInt("LV_CarID_20001", 3);
    auto reopened = Open();
    EXPECT_EQ(reopened->GetString(key), "a'b\"c");
    EXPECT_EQ(reopened->GetInt("LV_CarID_20001"), 3);
}

TEST_F(PreferenceStoreTest, TheFileIsOnlyReadableByItsOwner) {
    auto store = Open();
    store->SetInt("k", 1);
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::path p = File();
        p += suffix;
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
}

// The profile of a player well into the career: a few named keys and enough others to span several pages.
constexpr int FILLER_KEYS = 400;
void WriteProfile(const std::filesystem::path& file) {
    {
        auto store = PreferenceStore::Open(file);
        ASSERT_TRUE(store->SetInt("coins", 4600));
        ASSERT_TRUE(store->SetString("name", "Ada"));
        for (int i = 0; i < FILLER_KEYS; ++i)
            ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(50, 'v')));
    }
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));  // closing folded the log into the file
}

void SetVersion(const std::filesystem::path& file, int version) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(version)).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Garbage over one page in the middle of the table's leaves (page 1 is the schema, page 2 the table's root).
void DamageMiddlePage(const std::filesystem::path& file) {
    const auto pages = std::filesystem::file_size(file) / 4096u;
    ASSERT_GE(pages, 6u);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>((pages / 2 + 1) * 4096u));
    f << std::string(4096, '\xab');
}

std::string Contents(const std::filesystem::path& file) {
    if (std::filesystem::is_directory(file)) return "<folder>";
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int SetAside(const std::filesystem::path& folder) {
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            ++aside;
    }
    return aside;
}

// Every way the profile file can fail to open: what is kept, what is set aside, what the game runs on, what is
// said, and whether the game saves again once the trouble is gone.
TEST_F(PreferenceStoreTest, TheOpenPathSetsAsideOnlyWhatSqliteCallsCorruptAndNeverLosesAReadableProfile) {
    using State = PreferenceStore::SaveState;
    const auto profile = [](const std::filesystem::path& f) { WriteProfile(f); };
    const struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        FaultyVfs::Faults faults;
        bool setAside;
        bool keptAsIs;  // the file's bytes (or the folder) are as they were, sets and all
        State state;
        bool profileRead;
        const char* said;  // in the one warning; null: no warning at all
        bool savesOnceFixed;
    } cases[] = {
        {"a sound profile", profile, {}, false, false, State::Saving, true, nullptr, true},
        {"a read-only file",
         profile,
         {.readOnlyFile = true},
         false,
         true,
         State::ReadOnly,
         true,
         "cannot be written",
         true},
        {"a read-only folder",
         profile,
         {.noCreate = true},
         false,
         true,
         State::ReadOnly,
         true,
         "cannot be written",
         true},
        {"a full disk",
         profile,
         {.writeError = SQLITE_FULL, .writeErrno = ENOSPC},
         false,
         true,
         State::DiskFull,
         true,
         "the disk is full",
         true},
        {"a disk that cannot be read",
         profile,
         {.readError = true},
         false,
         true,
         State::DiskError,
         false,
         "the disk reported an error",
         true},
        {"a newer game's layout",
         [](const std::filesystem::path& f) {
             WriteProfile(f);
             SetVersion(f, 9);
         },
         {},
         false,
         true,
         State::NewerLayout,
         true,
         "newer version of the game",
         false},
        {"a damaged page",
         [](const std::filesystem::path& f) {
             WriteProfile(f);
             DamageMiddlePage(f);
         },
         {},
         true,
         false,
         State::Saving,
         true,
         "carried the",
         true},
        {"not a database at all",
         [](const std::filesystem::path& f) {
             std::ofstream bad(f, std::ios::binary);
             bad << std::string(8192, 'x');
         },
         {},
         true,
         false,
         State::Saving,
         false,
         "is damaged",
         true},
        {"a folder in its place",
         [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         {},
         false,
         true,
         State::DiskError,
         false,
         "a folder stands where",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove_all(entry);
        c.make(File());
        const std::string before = Contents(File());

        FaultyVfs::Set(c.faults);
        engine::LogCapture log;
        auto store = PreferenceStore::Open(File(), PreferenceStore::Durability::Process, FaultyVfs::NAME);
        EXPECT_EQ(store->GetInt("coins", -1), c.profileRead ? 4600 : -1);
        EXPECT_EQ(store->GetString("name"), c.profileRead ? "Ada" : "");
        // A set reaches the file only when it can (a full disk shows at the first one); the game reads it back
        // either way.
        EXPECT_EQ(store->SetInt("after", 1), c.state == State::Saving);
        EXPECT_EQ(store->GetInt("after"), 1);
        EXPECT_EQ(store->GetInt("coins", -1), c.profileRead ? 4600 : -1) << "the profile went with the first set";
        EXPECT_EQ(store->State(), c.state);
        EXPECT_EQ(store->CanSave(), c.state == State::Saving);
        EXPECT_EQ(store->SaveProblem().empty(), c.state == State::Saving);

        EXPECT_EQ(SetAside(folder.path), c.setAside ? 1 : 0);
        if (c.keptAsIs) {
            EXPECT_TRUE(Contents(File()) == before) << "the file was changed";
        }
        if (c.said) {
            EXPECT_TRUE(log.Contains(c.said)) << (log.Lines().empty() ? "" : log.Lines().back());
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        }

        // The trouble goes (space is freed, the file made writable): the next try writes what was set meanwhile.
        FaultyVfs::Clear();
        EXPECT_EQ(store->RetrySave(), c.savesOnceFixed);
        store.reset();
        if (c.savesOnceFixed) {
            auto reopened = Open();
            EXPECT_EQ(reopened->GetInt("after"), 1);
            EXPECT_EQ(reopened->GetInt("coins", -1), c.profileRead || c.keptAsIs ? 4600 : -1);
        }
    }
}

// A first start on a full disk: the game runs on a fresh profile in memory and says so; once space is freed,
// the next set writes everything set meanwhile, and without another set the game's exit (RetrySave) does.
TEST_F(PreferenceStoreTest, AFirstStartOnAFullDiskSavesEverythingOnceSpaceIsFreed) {
    for (const bool exitsFirst : {false, true}) {
        SCOPED_TRACE(exitsFirst ? "the game exits before it sets anything more" : "the game sets one more key");
        std::filesystem::remove_all(folder.path);
        std::filesystem::create_directories(folder.path);
        FaultyVfs::Set({.writeError = SQLITE_FULL, .writeErrno = ENOSPC});
        engine::LogCapture log;
        auto store = PreferenceStore::Open(File(), PreferenceStore::Durability::Process, FaultyVfs::NAME);
        EXPECT_EQ(store->State(), PreferenceStore::SaveState::DiskFull);
        // The folder was empty: there was no profile to read, and the warning does not claim one.
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("the disk is full"));
        EXPECT_TRUE(log.Contains("a fresh profile"));
        EXPECT_FALSE(log.Contains("the profile it read"));
        for (int i = 0; i < 30; ++i) EXPECT_FALSE(store->SetInt("level" + std::to_string(i), i));
        EXPECT_FALSE(store->SetString("name", "Ada"));

        FaultyVfs::Clear();  // space is freed
        if (exitsFirst) {
            EXPECT_TRUE(store->RetrySave());
        } else {
            EXPECT_TRUE(store->SetInt("coins", 4600));
        }
        EXPECT_TRUE(store->CanSave());
        EXPECT_TRUE(log.Contains("saved to"));
        store.reset();

        auto reopened = Open();
        for (int i = 0; i < 30; ++i) EXPECT_EQ(reopened->GetInt("level" + std::to_string(i), -1), i);
        EXPECT_EQ(reopened->GetString("name"), "Ada");
        EXPECT_EQ(reopened->GetInt("coins", -1), exitsFirst ? -1 : 4600);
    }
}

TEST_F(PreferenceStoreTest, TheKeysStillReadableInADamagedProfileAreCarriedIntoTheFreshOne) {
    WriteProfile(File());
    DamageMiddlePage(File());
    const auto damagedSize = std::filesystem::file_size(File());
    auto store = Open();
    EXPECT_TRUE(store->CanSave());
    int kept = 0;
    for (int i = 0; i < FILLER_KEYS; ++i) {
        const std::string value = store->GetString("key" + std::to_string(i), "lost");
        if (value == "lost") continue;
        EXPECT_EQ(value, std::string(50, 'v')) << i;
        ++kept;
    }
    // One page of the table's leaves holds about a seventh of the keys; everything else comes back.
    EXPECT_GE(kept, FILLER_KEYS * 3 / 4);
    EXPECT_LT(kept, FILLER_KEYS);
    EXPECT_EQ(store->GetInt("coins"), 4600);
    EXPECT_EQ(store->GetString("name"), "Ada");
    // The damaged file stays beside the fresh one, as it was.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find('-', 17) == std::string::npos) {
            EXPECT_EQ(std::filesystem::file_size(entry.path()), damagedSize);
        }
    }
    EXPECT_EQ(SetAside(folder.path), 1);
}

// A real full disk where the test may mount one: the profile stays, and saving resumes once there is room.
TEST_F(PreferenceStoreTest, AFullDiskKeepsTheProfileAndSavingResumesOnceThereIsRoom) {
    const std::filesystem::path mount = folder.path / "small";
    std::filesystem::create_directory(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mount};
    const std::filesystem::path file = mount / "prefs.db";
    WriteProfile(file);
    const std::string before = Contents(file);
    {
        std::ofstream filler(mount / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    engine::LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("coins"), 4600);
    for (int i = 0; i < 50; ++i) store->SetString("more" + std::to_string(i), std::string(200, 'm'));
    EXPECT_FALSE(store->CanSave());
    EXPECT_EQ(store->GetString("more49"), std::string(200, 'm'));
    EXPECT_EQ(store->GetInt("coins"), 4600);
    EXPECT_EQ(store->GetString("key399"), std::string(50, 'v'));
    EXPECT_EQ(SetAside(mount), 0);
    EXPECT_TRUE(log.Contains("cannot be saved"));

    std::filesystem::remove(mount / "filler");
    EXPECT_TRUE(store->RetrySave());
    store.reset();
    EXPECT_FALSE(Contents(file) == before);
    auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(reopened->GetInt("coins"), 4600);
    EXPECT_EQ(reopened->GetString("more49"), std::string(200, 'm'));
}

TEST_F(PreferenceStoreTest, AnUncreatableFileFallsBackToMemory) {
    engine::LogCapture log;
    auto store = PreferenceStore::Open(folder.path / "no" / "such" / "folder" / "prefs.db");
    EXPECT_TRUE(store->InMemory());
    EXPECT_FALSE(store->CanSave());
    // Kept for the run, but not on disk, and the caller is told so.
    EXPECT_FALSE(store->SetInt("k", 2));
    EXPECT_EQ(store->GetInt("k"), 2);
    EXPECT_TRUE(log.Contains("in memory"));
}

// A child process writes keys and reports each set that returned through a pipe; the parent kills it with SIGKILL
// in the middle of its writes. Every reported set must be in the file afterwards.
TEST_F(PreferenceStoreTest, EverySetThatReturnedSurvivesSigkill) {
    for (auto durability : {PreferenceStore::Durability::Process, PreferenceStore::Durability::Power}) {
        std::filesystem::remove(File());
        std::filesystem::remove(File().string() + "-wal");
        std::filesystem::remove(File().string() + "-shm");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto store = PreferenceStore::Open(File(), durability);
            for (int i = 0;; ++i) {
                store->SetInt("key" + std::to_string(i), i * 3);
                store->SetString("text" + std::to_string(i), std::to_string(i));
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        int last = -1;
        int got = 0;
        while (last < 150 && ::read(fds[0], &got, sizeof got) == sizeof got) last = got;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Sets the child finished after the last report may or may not be there; the reported ones must be.
        while (::read(fds[0], &got, sizeof got) == sizeof got) last = got;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GE(last, 150);

        auto store = Open();
        for (int i = 0; i <= last; ++i) {
            ASSERT_EQ(store->GetInt("key" + std::to_string(i), -1), i * 3) << "set " << i << " of " << last;
            ASSERT_EQ(store->GetString("text" + std::to_string(i)), std::to_string(i));
        }
    }
}

}  // namespace
