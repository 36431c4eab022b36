/*
 * Checks the log through LogCapture, which takes the place of the current sink for as long as it
 * lives: captures nest, lines from several threads stay whole, and each line keeps its level.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(Log, CaptureCollectsLinesAndRestoresThePreviousSink) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::Log("inner line");
        EXPECT_TRUE(inner.Contains("inner"));
    }
    engine::Log("outer line");
    // One line, not two: the inner capture kept its line to itself, and its destructor handed the
    // sink back.
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0], "outer line");
}

TEST(Log, LinesFromSeveralThreadsArriveWhole) {
    engine::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) engine::Log("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    // 4 threads of 200 lines make 800. The capture is read only after the joins, when no thread
    // writes any more.
    ASSERT_EQ(capture.Lines().size(), 800u);
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

TEST(Log, EachLineKeepsItsLevelAndPlainLinesAreInfo) {
    engine::LogCapture capture;
    engine::Log("race: centre of mass moved");
    engine::LogWarning("Progress cannot be saved");
    engine::LogError("no window");
    ASSERT_EQ(capture.Levels().size(), 3u);
    EXPECT_EQ(capture.Levels()[0], engine::LogLevel::Info);
    EXPECT_EQ(capture.Levels()[1], engine::LogLevel::Warning);
    EXPECT_EQ(capture.Levels()[2], engine::LogLevel::Error);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
}
