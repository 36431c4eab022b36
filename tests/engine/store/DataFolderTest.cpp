/*
 * Tries the file helpers on a data folder inside a fresh temporary one, which the fixture names in
 * RINGROAD_DATA_DIR before each test. The tests cover the folder's mode, atomic replacement, the
 * answers for a missing file, and appending to, patching and reading parts of one file.
 */
#include "engine/store/DataFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

using engine::Files;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("RINGROAD_DATA_DIR");
        // Copied into a string before setenv runs, which may invalidate the pointer getenv gave.
        previous = old ? old : "";
        ::setenv("RINGROAD_DATA_DIR", (folder.path / "data").c_str(), 1);
    }
    void TearDown() override { ::setenv("RINGROAD_DATA_DIR", previous.c_str(), 1); }
    static engine::Bytes B(std::string_view s) { return engine::Bytes(s.begin(), s.end()); }
    TempFolder folder;
    std::string previous;
};

TEST_F(FilesTest, TheDataFolderComesFromTheEnvironmentAndIsPrivate) {
    auto path = engine::DataFolder::Path();
    EXPECT_EQ(path, folder.path / "data");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    EXPECT_TRUE(Files::WriteFileAtomic("recode.z7", std::string_view("first version")));
    EXPECT_TRUE(Files::WriteFileAtomic("recode.z7", std::string_view("second")));
    EXPECT_EQ(Files::ReadFile("recode.z7"), B("second"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(engine::DataFolder::Path())) ++entries;
    // Counts whatever is in the folder, so a leftover temporary would make it 2 under any name.
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, MissingFilesReadAsAbsent) {
    EXPECT_FALSE(Files::ReadFile("nothing.bin").has_value());
    EXPECT_FALSE(Files::Exists("nothing.bin"));
    EXPECT_EQ(Files::Length("nothing.bin"), -1);
    // Deleting a missing file counts as success, while WriteAt fails rather than creating one.
    EXPECT_TRUE(Files::Delete("nothing.bin"));
    EXPECT_FALSE(Files::WriteAt("nothing.bin", 0, B("x")));
}

TEST_F(FilesTest, AppendWriteAtAndReadRangeWorkOnTheSameFile) {
    ASSERT_TRUE(Files::Append("recode.bin", B("HEADER0")));
    ASSERT_TRUE(Files::Append("recode.bin", B("framedata")));
    // HEADER0 fills bytes 0 to 6, so this turns its last character into 7 and the length stays 7 +
    // 9 = 16.
    ASSERT_TRUE(Files::WriteAt("recode.bin", 6, B("7")));
    EXPECT_EQ(Files::Length("recode.bin"), 16);
    EXPECT_EQ(Files::ReadRange("recode.bin", 0, 7), B("HEADER7"));
    // Only bytes 12 to 15 are left, so the range is cut short; one starting past the end is empty,
    // not an error.
    EXPECT_EQ(Files::ReadRange("recode.bin", 12, 100), B("data"));
    EXPECT_EQ(Files::ReadRange("recode.bin", 100, 4), B(""));
    EXPECT_TRUE(Files::Delete("recode.bin"));
    EXPECT_FALSE(Files::Exists("recode.bin"));
}

}  // namespace
