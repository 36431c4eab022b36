// The endless strip the level map and the exam list share: the pages shown around the current one and the wrap
// that keeps a neighbour on either side of it.
#include <vector>

#include <gtest/gtest.h>

#include "frontend/common/PageStrip.h"

namespace {

using frontend::PageStrip;

TEST(PageStrip, ShowsThePageItsNeighboursAndTheNeighboursAcrossTheWrap) {
    struct Case {
        int page;
        std::vector<int> shown;
    };
    const Case cases[] = {{0, {0, 1, 8}}, {1, {0, 1, 2}}, {4, {3, 4, 5}}, {8, {0, 7, 8}}};
    for (const Case& c : cases) {
        std::vector<int> shown;
        for (int i = 0; i < 9; ++i)
            if (PageStrip::IsShown(i, c.page, 9)) shown.push_back(i);
        EXPECT_EQ(shown, c.shown) << "page " << c.page;
    }
}

TEST(PageStrip, TheWrapMovesPagesNinePlacesSoTheCurrentOneHasANeighbourOnEitherSide) {
    // Places in pages (one page = 1 unit here).
    struct Case {
        const char* when;
        int page;
        std::vector<float> before, after;
        std::vector<int> moved;
    };
    const Case cases[] = {
        {"as built, on page 0", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, -5, -4, -3, -2, -1}, {4, 5, 6, 7, 8}},
        {"then on page 1", 1, {0, 1, 2, 3, -5, -4, -3, -2, -1}, {0, 1, 2, 3, 4, 5, 6, -2, -1}, {4, 5, 6}},
        {"then back across the wrap to page 8",
         8,
         {0, 1, 2, 3, 4, 5, 6, -2, -1},
         {0, 1, 2, -6, -5, -4, -3, -2, -1},
         {3, 4, 5, 6}},
        // Four pages away counts on both sides, so the pages farthest off swap ends.
        {"in order, on page 4", 4, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {9, 1, 2, 3, 4, 5, 6, 7, -1}, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        std::vector<int> moved;
        EXPECT_EQ(PageStrip::Wrap(c.before, c.page, 9, 1.f, &moved), c.after);
        EXPECT_EQ(moved, c.moved);
    }
    // A page outside the strip or no step moves nothing.
    EXPECT_EQ(PageStrip::Wrap({0, 1, 2}, 5, 3, 1.f), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(PageStrip::Wrap({0, 1, 2}, 0, 3, 0.f), (std::vector<float>{0, 1, 2}));
}

TEST(PageStrip, NearTheCentreIncludesBothEnds) {
    EXPECT_TRUE(PageStrip::NearCentre(1920, 1420, 500));
    EXPECT_TRUE(PageStrip::NearCentre(1920, 2420, 500));
    EXPECT_FALSE(PageStrip::NearCentre(1920, 1419, 500));
    EXPECT_FALSE(PageStrip::NearCentre(1920, 1914, 5));
}

}  // namespace
