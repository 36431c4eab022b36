/*
 * Checks how a setting is looked up: first in the environment, then in the settings file, then in
 * the caller's default. Before each test the fixture writes the file into a temporary data folder
 * and resets Settings, so that it is read afresh. The second test captures the log and looks for
 * the secret value in it.
 */
#include "engine/store/Settings.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

using engine::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("RINGROAD_DATA_DIR");
        // Copied before setenv, which may invalidate the pointer from getenv.
        previous = old ? old : "";
        ::setenv("RINGROAD_DATA_DIR", folder.path.c_str(), 1);
        engine::Files::WriteFileAtomic(Settings::FILE_NAME,
                                       std::string_view("# comment\n"
                                                        "[net]\n"
                                                        "server.host = files.example.test \n"
                                                        "server.port=8081\n"
                                                        "cipher.key = secretvalue\n"
                                                        "bad.port = 80a\n"
                                                        "just a line without equals secretvalue\n"));
        Settings::ResetForTests();
    }
    void TearDown() override {
        ::unsetenv("RINGROAD_SERVER_PORT");
        ::setenv("RINGROAD_DATA_DIR", previous.c_str(), 1);
        Settings::ResetForTests();
    }
    TempFolder folder;
    std::string previous;
};

TEST_F(SettingsTest, TheEnvironmentWinsOverTheFileWhichWinsOverTheDefault) {
    EXPECT_EQ(Settings::GetString("server.host", "def"), "files.example.test");
    EXPECT_EQ(Settings::GetInt("server.port", 1), 8081);
    ::setenv("RINGROAD_SERVER_PORT", "9000", 1);
    EXPECT_EQ(Settings::GetInt("server.port", 1), 9000);
    EXPECT_EQ(Settings::GetString("partner.host", "partner.default"), "partner.default");
    // "80a" starts with digits but is no whole number, so the default comes back, not 80.
    EXPECT_EQ(Settings::GetInt("bad.port", 77), 77);
    EXPECT_EQ(Settings::EnvironmentName("cipher.iv-2"), "RINGROAD_CIPHER_IV_2");
}

TEST_F(SettingsTest, ValuesNeverReachTheLog) {
    engine::LogCapture log;
    Settings::ResetForTests();
    EXPECT_EQ(Settings::GetString("cipher.key", ""), "secretvalue");
    EXPECT_TRUE(log.Contains("line 7"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("secretvalue"), std::string::npos) << line;
}

}  // namespace
