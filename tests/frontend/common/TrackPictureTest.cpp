// The track pictures: one per track of the track table, painted from the track's own layout and colours the first
// time a screen asks and then kept; nothing is painted in a run nobody sees.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/TrackInfo.h"
#include "catalogue/TrackInfoData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "frontend/common/TrackPicture.h"
#include "race/track/TrackCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace {

class TrackPicture : public EngineFixture {
protected:
    void TearDown() override {
        engine::Application::SetUnseen(false);
        EngineFixture::TearDown();
    }
    // Pixels whose colour is within a few steps of c.
    static int CountNear(const engine::Image& image, const engine::Color& c) {
        auto near = [](std::uint8_t v, float f) {
            return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.f)) <= 6;
        };
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const engine::Rgba8 p = image.Get(x, y);
                if (near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b)) ++n;
            }
        return n;
    }
};

TEST_F(TrackPicture, EveryTrackGetsItsOwnPictureMadeOnceAndKept) {
    std::set<const engine::Texture*> textures;
    for (const TrackInfo& track : TrackInfoData::datas()) {
        SCOPED_TRACE(track.TrackPic());
        const auto atlas = frontend::TrackPictureAtlas(track.TrackPic());
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(frontend::TrackPictureAtlas(track.TrackPic()), atlas) << "asked again, the same picture";
        const engine::SpriteFrame* frame = atlas->Find(track.TrackPic());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->width * 9, frame->height * 16) << "16:9, as the screens frame it";
        textures.insert(atlas->texture().get());

        // Painted in the track's own look: its road and its kerb colours are there.
        const TrackDescription* look = TrackCatalogue::Find(track.ModelName());
        ASSERT_NE(look, nullptr);
        const engine::Image& image = atlas->texture()->image();
        const int pixels = image.width() * image.height();
        EXPECT_GT(CountNear(image, look->theme.road), pixels / 100);
        EXPECT_GT(CountNear(image, look->theme.wallStripe), pixels / 1000);
    }
    EXPECT_EQ(textures.size(), TrackInfoData::datas().size()) << "no two tracks share a picture";
}

TEST_F(TrackPicture, ARunNobodySeesPaintsNothingAndANameNoTrackCarriesStaysBlank) {
    engine::GameObject* o = engine::GameObject::Create("Sprite");
    auto* sprite = o->AddComponent<engine::UISprite>();
    sprite->spriteName = "left over";

    engine::Application::SetUnseen(true);
    EXPECT_EQ(frontend::TrackPictureAtlas("track_2"), nullptr);
    frontend::ShowTrackPicture(sprite, "track_2");
    EXPECT_EQ(sprite->atlas, nullptr);
    EXPECT_TRUE(sprite->spriteName.empty());

    // Seen again, the picture is made as if never asked for.
    engine::Application::SetUnseen(false);
    frontend::ShowTrackPicture(sprite, "track_2");
    ASSERT_NE(sprite->atlas, nullptr);
    EXPECT_EQ(sprite->spriteName, "track_2");

    for (const char* name : {"", "track_0", "track_8", "S14"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(frontend::TrackPictureAtlas(name), nullptr);
        frontend::ShowTrackPicture(sprite, name);
        EXPECT_EQ(sprite->atlas, nullptr);
        EXPECT_TRUE(sprite->spriteName.empty());
    }
    frontend::ShowTrackPicture(nullptr, "track_1");  // no sprite: nothing to do
}

}  // namespace
