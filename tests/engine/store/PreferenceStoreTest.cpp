#include "engine/store/PreferenceStore.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <functional>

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

// Writes a store with enough keys to span several pages, then overwrites part of its last page.
void WriteStoreWithADamagedLastPage(const std::filesystem::path& file) {
    {
        auto store = PreferenceStore::Open(file);
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(50, 'v')));
    }
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));  // closing folded the log into the file
    const auto size = std::filesystem::file_size(file);
    ASSERT_GE(size, 4u * 4096u);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(size - 4096 + 100));
    f << std::string(200, '\xab');
}

TEST_F(PreferenceStoreTest, ACorruptFileIsKeptAsideAndAFreshStoreStarts) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
    } cases[] = {
        {"not a database at all",
         [](const std::filesystem::path& file) {
             std::ofstream bad(file, std::ios::binary);
             bad << std::string(8192, 'x');
         }},
        {"a database with a damaged page", WriteStoreWithADamagedLastPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove(entry);
        c.spoil(File());
        const auto badSize = std::filesystem::file_size(File());

        engine::LogCapture log;
        auto store = Open();
        EXPECT_FALSE(store->InMemory());
        EXPECT_EQ(store->GetInt("count", 5), 5);
        EXPECT_FALSE(store->HasKey("key1"));
        EXPECT_TRUE(store->SetInt("count", 6));
        EXPECT_TRUE(log.Contains("kept it as"));

        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) != 0 || name.find("-wal") != std::string::npos ||
                name.find("-shm") != std::string::npos)
                continue;
            ++aside;
            EXPECT_EQ(std::filesystem::file_size(entry.path()), badSize);
        }
        EXPECT_EQ(aside, 1);
        store.reset();
        EXPECT_EQ(Open()->GetInt("count"), 6);
    }
}

TEST_F(PreferenceStoreTest, AnUncreatableFileFallsBackToMemory) {
    engine::LogCapture log;
    auto store = PreferenceStore::Open(folder.path / "no" / "such" / "folder" / "prefs.db");
    EXPECT_TRUE(store->InMemory());
    EXPECT_TRUE(store->SetInt("k", 2));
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
