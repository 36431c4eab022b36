/*
 * Builds the game's sprite atlas and checks its layout, its names and its pixels. Each test calls
 * BuildGameAtlas for itself and looks frames up by name. The layout test goes through the
 * published name list and tests the rectangles against the texture and then pairwise, the lookup
 * test holds a fixed list of names to the atlas, and the last test compares the raw pixels of two
 * separate builds.
 */
#include "assets/GameAtlas.h"

#include <gtest/gtest.h>

namespace {

TEST(GameAtlas, HoldsEveryNamedSpriteInsideTheTextureWithoutOverlaps) {
    const auto atlas = assets::BuildGameAtlas();
    const auto& names = assets::GameSpriteNames();
    // The whole list is compared, so a sprite that is missing, extra or out of order fails here
    // before any frame is looked up.
    EXPECT_EQ(atlas->Names(), names);
    const int w = atlas->texture()->width(), h = atlas->texture()->height();
    std::vector<const engine::SpriteFrame*> frames;
    for (const auto& n : names) {
        const auto* f = atlas->Find(n);
        // ASSERT rather than EXPECT, because the frame is dereferenced straight after.
        ASSERT_NE(f, nullptr) << n;
        EXPECT_GE(f->x, 0) << n;
        EXPECT_GE(f->y, 0) << n;
        EXPECT_LE(f->x + f->width, w) << n;
        EXPECT_LE(f->y + f->height, h) << n;
        frames.push_back(f);
    }
    // j starts at i + 1, so a pair is tested once and a frame is not compared with itself.
    for (std::size_t i = 0; i < frames.size(); ++i)
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            const auto* a = frames[i];
            const auto* b = frames[j];
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis. Touching edges pass: a sprite at x 0 with width 10 and another at x 10 share
            // no pixel.
            const bool apart = a->x + a->width <= b->x || b->x + b->width <= a->x || a->y + a->height <= b->y ||
                               b->y + b->height <= a->y;
            EXPECT_TRUE(apart) << a->name << " overlaps " << b->name;
        }
}

TEST(GameAtlas, HasTheSpritesTheScreensAskFor) {
    const auto atlas = assets::BuildGameAtlas();
    for (const char* n : {"item_coin",
                          "item_diamond",
                          "btn_small_color",
                          "btn_small2_color",
                          "bg_amount",
                          "bg_amount_gray",
                          "Avatar_0",
                          "Avatar_9",
                          "medal_01",
                          "medal_10",
                          "medal_05_foreground",
                          "IconCoin",
                          "IconN2O",
                          "IconS",
                          "IconA",
                          "IconB",
                          "IconC",
                          "IconLock",
                          "TextstartgameEn",
                          "Textstartgame",
                          "TextUnlockEn",
                          "TextUnlock",
                          "TextLevelEn",
                          "TextLevel",
                          "BtnChangePaintEnabledEn",
                          "BtnChangePaintDisabled",
                          "BtnUpgradeEnabled",
                          "BtnUpgradeDisabledEn",
                          "btn_key",
                          "btn_gravity",
                          "btn_cameraA",
                          "btn_cameraB",
                          "btn_replay",
                          "mode_rank",
                          "mode_exam",
                          "mode_time",
                          "mode_out",
                          "ico_light_go",
                          "light_1",
                          "light_2",
                          "light_3",
                          "efx_0",
                          "efx_9"})
        EXPECT_NE(atlas->Find(n), nullptr) << n;
}

TEST(GameAtlas, SpritesArePaintedAndTheSameEveryRun) {
    const auto a = assets::BuildGameAtlas();
    const auto b = assets::BuildGameAtlas();
    const auto& ia = a->texture()->image();
    const auto& ib = b->texture()->image();
    // The sizes must agree first, since std::equal takes its length from the first image alone and
    // would read past a shorter second one.
    ASSERT_EQ(ia.byteSize(), ib.byteSize());
    EXPECT_TRUE(std::equal(ia.data(), ia.data() + ia.byteSize(), ib.data()));
    // The centre of the coin is opaque gold, not empty.
    const auto* coin = a->Find("item_coin");
    // The sample is taken six pixels left of the centre: a coin 64 wide at x 100 is read at 100 +
    // 32 - 6 = 126.
    const auto px = ia.Get(coin->x + coin->width / 2 - 6, coin->y + coin->height / 2);
    EXPECT_EQ(px.a, 255);
    EXPECT_GT(px.r, px.b);
}

}  // namespace
