#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureCollectsLinesAndRestoresThePreviousSink) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::Log("inner line");
        EXPECT_TRUE(inner.Contains("inner"));
    }
    engine::Log("outer line");
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0], "outer line");
}
