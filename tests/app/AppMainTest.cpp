/*
 * Runs the program's own entry points inside the test process and judges them by exit code,
 * captured console text and the files left behind. Command lines are built as an argv and go
 * either to ParseOptions alone or through the whole of Main. The tests that run Main or write a
 * log each get a new temporary data folder, named to the program by an environment variable and
 * removed afterwards. Flows, quality, preferences and the environment are shared by the whole
 * process, so what a test changes there is mostly put back before the next one.
 */
#include "app/AppMain.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/GameLog.h"
#include "app/desktop/DesktopWindow.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/Prefs.h"

using ringroad::app::AppOptions;

namespace {

// A command line in the shape main() gets it: argv points into the strings of words, after a
// program name. {"--race", "7"} gives an argc() of 3. The pointers hold only while words is left
// alone, and a copy's argv would still point into the original.
struct Args {
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit Args(std::vector<std::string> w) : words(std::move(w)) {
        argv.push_back(const_cast<char*>("ringroad"));
        for (auto& s : words) argv.push_back(s.data());
    }
    int argc() const { return static_cast<int>(argv.size()); }
};

// A fresh data folder for the program to take, and an environment variable set for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name(name) {
        // Copied at once, because the pointer from getenv may not survive the setenv that follows.
        // A variable that was not set leaves previous empty, which is different from one set to
        // "".
        if (const char* old = std::getenv(name)) previous = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, and the destructor uses it again, so the name has to outlive the
    // object; the callers pass literals.
    const char* name;
    std::optional<std::string> previous;
};

class AppMain : public ::testing::Test {
protected:
    AppMain() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-app-XXXXXX").string();
        // mkdtemp writes the folder's real name over the six X's in place, hence a writable string
        // and not a literal.
        folder = ::mkdtemp(pattern.data());
        dataDir.emplace("RINGROAD_DATA_DIR", folder.string());
        engine::Prefs::ResetForTests(folder);
    }
    // Preferences and the environment variable let go of the folder before it is deleted. The
    // error_code overload keeps a failed removal from throwing out of a destructor.
    ~AppMain() override {
        engine::Prefs::ResetForTests();
        dataDir.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // One whole run of the program. It returns only when the game ends, so runs expected to start
    // pass --frames to bound them.
    int Run(std::vector<std::string> words) {
        Args a(std::move(words));
        return ringroad::app::Main(a.argc(), a.argv.data());
    }
    // Reads the log as it is on disk; a file that is not there reads as an empty string.
    std::string LogFile() const {
        std::ifstream in(folder / ringroad::app::GameLog::FILE_NAME);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path folder;
    // Optional because its value, the folder, is known only in the constructor's body, and so that
    // the destructor can end it before the folder goes.
    std::optional<ScopedEnv> dataDir;
};

TEST(AppOptions, TheCommandLineIsReadOrRefusedWithAnExitCode) {
    // With go false only exitCode is checked, and the last three columns are filler. With go true
    // those three are checked and exitCode is not. A frames of -1 is what options hold when
    // --frames is not given.
    struct Case {
        std::vector<std::string> args;
        bool go;
        int exitCode;
        bool headless;
        int frames;
        std::string flow;
    } cases[] = {
        {{}, true, 0, false, -1, ""},
        {{"--headless", "--frames", "12", "--flow", "drive"}, true, 0, true, 12, "drive"},
        {{"--race", "7"}, true, 0, false, -1, "race"},
        {{"--race", "63"}, true, 0, false, -1, "race"},  // the race flow refuses the level itself
        {{"--frames", "twelve"}, false, 2, false, -1, ""},
        {{"--frames", "-3"}, false, 2, false, -1, ""},
        {{"--frames"}, false, 2, false, -1, ""},
        {{"--race", ""}, false, 2, false, -1, ""},
        {{"--race", "-1"}, false, 2, false, -1, ""},
        {{"--race", "7x"}, false, 2, false, -1, ""},
        {{"--race", " 7"}, false, 2, false, -1, ""},
        {{"--race"}, false, 2, false, -1, ""},
        {{"--flow", ""}, false, 2, false, -1, ""},
        {{"--headless", "--size", "800x600"}, false, 2, false, -1, ""},
        {{"--size", "800"}, false, 2, false, -1, ""},
        {{"--size", "0x600"}, false, 2, false, -1, ""},
        {{"--size", "800x-6"}, false, 2, false, -1, ""},
        {{"--size", "800x600x2"}, false, 2, false, -1, ""},
        {{"--size", "99999x600"}, false, 2, false, -1, ""},
        {{"--fullscreen", "--headless"}, false, 2, false, -1, ""},
        {{"--headless", "--screenshot", "shot.png"}, false, 2, false, -1, ""},
        {{"--window-size"}, false, 2, false, -1, ""},
        {{"--help"}, false, 0, false, -1, ""},
    };
    for (const auto& c : cases) {
        Args a(c.args);
        AppOptions options;
        // Starts at a value no row expects, so a refusal that forgets to set the code fails.
        int code = -1;
        std::string line;
        // The brackets make blanks and empty words visible in a failure: {"--race", " 7"} shows as
        // "[--race] [ 7] ".
        for (const auto& w : c.args) line += "[" + w + "] ";
        SCOPED_TRACE(line);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ringroad::app::ParseOptions(a.argc(), a.argv.data(), options, code), c.go);
        testing::internal::GetCapturedStdout();
        const std::string said = testing::internal::GetCapturedStderr();
        if (!c.go) {
            EXPECT_EQ(code, c.exitCode);
            // A refusal is one line.
            if (c.exitCode != 0) {
                // --help is left out by its exit code of 0, as it stops the program without being
                // a refusal.
                EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            }
        } else {
            EXPECT_EQ(options.headless, c.headless);
            EXPECT_EQ(options.frames, c.frames);
            EXPECT_EQ(options.flow, c.flow);
        }
    }
}

TEST_F(AppMain, ALevelThatDoesNotExistIsRefusedWithExitCodeOne) {
    for (const char* level : {"63", "64", "999"}) {
        SCOPED_TRACE(level);
        testing::internal::CaptureStderr();
        // These numbers are well formed, so ParseOptions lets them through, as its row for 63
        // shows. The refusal comes later, from running the race flow, and so gives 1 and not the 2
        // of a bad command line.
        EXPECT_EQ(Run({"--race", level, "--headless"}), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("level ") + level + " cannot be raced"), std::string::npos) << said;
    }
}

TEST_F(AppMain, ASecondGameOnTheDataFolderSaysSoAndExitsWithOne) {
    long holder = 0;
    std::string error;
    // The test itself plays the first game. Lock and second game therefore live in one process,
    // which is why the message is expected to name this process's own id.
    auto first = engine::DataFolderLock::Acquire(folder, holder, error);
    ASSERT_NE(first, nullptr) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--headless", "--frames", "1"}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("another game (process " + std::to_string(::getpid()) + ")"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // Destroying the lock frees the folder. The same kind of run now succeeds, which shows that
    // the held lock alone had caused the refusal.
    first.reset();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"--headless", "--frames", "2"}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ran the game flow headless"), std::string::npos) << out;
}

TEST_F(AppMain, ALockFileThatIsAFolderOrALinkIsSaidAndExitsWithOne) {
    // With a folder in its place the lock cannot be taken, and a second game would not be kept out; through a link
    // the game would write into (and at exit empty) a file outside the data folder.
    const auto lock = folder / engine::DataFolderLock::FILE_NAME;
    // Next to the data folder, not in it, and named after it, so that parallel runs do not share
    // the file.
    const auto outside = folder.parent_path() / (folder.filename().string() + "-outside.txt");
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a symbolic link" : "a folder");
        { std::ofstream(outside) << "keep me\n"; }
        if (link) {
            std::filesystem::create_symlink(outside, lock);
        } else {
            std::filesystem::create_directories(lock);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run({"--headless", "--frames", "1"}), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("is not a lock file"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // In the link round this is the real check: the refused game must not have written to or
        // emptied the file the link leads to.
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me\n");
        // Removes the link itself and not its target, or the still empty folder, so the next round
        // can put its own thing under that name.
        std::filesystem::remove(lock);
    }
    // The fixture deletes only its own folder, and this file lies outside it.
    std::filesystem::remove(outside);
}

TEST_F(AppMain, WithoutADisplayTheWindowedGameSaysSoAndExitsWithOne) {
    ringroad::app::RegisterDesktop();
    // SDL's invisible drivers are what it falls back to without a display.
    const ScopedEnv noDisplay("DISPLAY", "");
    const ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    testing::internal::CaptureStderr();
    // No --headless here, so a window is asked for. If one opened after all, the 100 frames would
    // end the run and the exit code would fail the test, not hang it.
    EXPECT_EQ(Run({"--frames", "100"}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    // The window setup belongs to the process; it is cleared so that later tests do not inherit
    // it.
    ringroad::app::SetWindowSetup(nullptr);
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The game's start (StartGame, what Main runs once the engine is made) takes the quality and the flow from the
// command line; a flow nobody registered is refused, by Main before it takes the data folder.
TEST_F(AppMain, TheGameStartsTheFlowAndTheQualityAskedFor) {
    // Rows without --quality expect 5, the level in force when nothing is asked for. The refused
    // row expects 5 too, since it never gets as far as choosing one.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        int quality;      // the level the game ran at
        std::string out;  // on stdout (headless runs end with a line naming their flow)
        std::string err;  // on stderr
    } cases[] = {
        {{"--headless", "--frames", "1", "--flow", "drive", "--quality", "0"}, 0, 0, "ran the drive flow", ""},
        {{"--headless", "--frames", "1", "--flow", "drive", "--quality", "3"}, 0, 3, "ran the drive flow", ""},
        {{"--headless", "--frames", "1", "--flow", "drive"}, 0, 5, "ran the drive flow", ""},
        {{"--headless", "--frames", "1", "--quality", "1"}, 0, 1, "ran the game flow", ""},
        {{"--headless", "--flow", "nowhere"}, 2, 5, "", "ringroad: no flow named nowhere (try --help)\n"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& w : c.args) line += "[" + w + "] ";
        SCOPED_TRACE(line);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(c.args), c.exitCode);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality);
        // The refused row has an empty out, which is found in any text, so this line checks
        // nothing there; its exact stderr is compared below instead.
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        if (c.exitCode != 0) {
            EXPECT_EQ(err, c.err);
        }
        // The level outlives the run. Without the reset, the 3 left by the second row could still
        // be there when the third expects 5.
        engine::QualitySettings::ResetForTests();
    }

    // Started without Main (as the rendered benchmarks start it), an unknown flow is refused with the same line.
    ringroad::app::RegisterBuiltInFlows();
    engine::Engine::Options o;
    o.headless = o.unseen = true;
    engine::Engine eng(o);
    AppOptions options;
    options.flow = "nowhere";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ringroad::app::StartGame(eng, options));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ringroad: no flow named nowhere (try --help)\n");
}

TEST_F(AppMain, TheLogFileGetsEveryLineAndTheConsoleOnlyWarningsUnlessVerbose) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        testing::internal::CaptureStderr();
        {
            // The inner block ends the log's life before anything is read, so both the captured
            // console and the file are complete by then.
            ringroad::app::GameLog log(folder, verbose);
            engine::Log("race: centre of mass moved");
            engine::LogWarning("Progress cannot be saved: the disk is full.");
            engine::LogError("the window could not be opened");
        }
        const std::string console = testing::internal::GetCapturedStderr();
        const std::string file = LogFile();
        EXPECT_NE(file.find("race: centre of mass moved"), std::string::npos);
        EXPECT_NE(file.find("warning: Progress cannot be saved"), std::string::npos);
        EXPECT_NE(file.find("error: the window could not be opened"), std::string::npos);
        // Compares two truths: the plain line must be on the console when verbose is true and must
        // be missing when it is false.
        EXPECT_EQ(console.find("centre of mass") != std::string::npos, verbose) << console;
        EXPECT_NE(console.find("Progress cannot be saved"), std::string::npos);
        EXPECT_NE(console.find("the window could not be opened"), std::string::npos);
    }
}

TEST(AppFlows, TheDefaultFlowIsTheGameAndTheDemosAreStillThere) {
    ringroad::app::RegisterBuiltInFlows();
    ringroad::app::RegisterBuiltInFlows();  // again: nothing doubles
    std::vector<std::string> names;
    const ringroad::app::Flow* def = nullptr;
    for (const auto& f : ringroad::app::Flows()) {
        names.push_back(f.name);
        // The default is the flow not marked onlyByName. Were there several, the last would be
        // kept here; the count of marks in the help text below is what shows there is one.
        if (!f.onlyByName) def = &f;
    }
    for (const char* name : {"race", "drive", "game"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->name, "game");
    // The help calls that one flow, and no other, the default.
    Args help({"--help"});
    AppOptions options;
    int code = -1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ringroad::app::ParseOptions(help.argc(), help.argv.data(), options, code));
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    std::vector<std::string> marked;
    std::size_t from = 0;
    // Visits each mark in turn. Going on from at + 1 keeps the same mark from being found twice.
    for (std::size_t at; (at = text.find("(the default)", from)) != std::string::npos; from = at + 1) {
        // The start of the line holding the mark. On the very first line rfind finds nothing and
        // returns npos, and adding 1 wraps that to 0, the start of the text.
        const std::size_t line = text.rfind('\n', at) + 1;
        marked.push_back(text.substr(line, at - line));
    }
    ASSERT_EQ(marked.size(), 1u) << text;
    // Cuts the first word out of the marked line: for "  game  x" word is 2, the next blank is at
    // 6, and the 4 characters between are "game".
    const std::size_t word = marked[0].find_first_not_of(' ');
    EXPECT_EQ(marked[0].substr(word, marked[0].find(' ', word) - word), "game") << marked[0];
}

}  // namespace
