// The loading scene shows the briefing, loads the named scene once and always goes on: with nothing to load it
// goes back to the menus instead of staying on the briefing.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"
#include "frontend/loading/LoadingScene.h"
#include "profile/Constant.h"
#include "race/track/TrackScenes.h"
#include "tests/ui/UiFixture.h"

namespace {

class LoadingSceneTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        frontend::RegisterLoadingScene();
        engine::SceneManager::Register("LoadingTestTrack", [this] {
            ++trackBuilds;
            engine::GameObject::Create("Track");
        });
        engine::SceneManager::Register(Constant::SCENE_NAME_COMMON, [this] { ++menuBuilds; });
    }
    void TearDown() override {
        Constant::SetSceneName2Load("");
        UiFixture::TearDown();
    }
    int trackBuilds = 0;
    int menuBuilds = 0;
};

TEST_F(LoadingSceneTest, TheTrackIsLoadedOnceAndTakesOver) {
    Constant::ReplaceSceneWithLoading("", "LoadingTestTrack");
    Step();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), Constant::SCENE_NAME_LOADING);
    auto* root = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    ASSERT_NE(root, nullptr);
    auto* controller = root->GetComponent<frontend::LoadingController>();
    ASSERT_NE(controller, nullptr);
    controller->LoadScene();
    controller->LoadScene();
    EXPECT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveSceneName() == "LoadingTestTrack"; }, 20));
    Step(5);
    EXPECT_EQ(trackBuilds, 1);
    EXPECT_EQ(menuBuilds, 0);
}

// Draws nothing; notes what the briefing's figure says each time the screen is drawn.
class BriefingWatcher : public engine::RenderBackend {
public:
    std::vector<int>* pictures = nullptr;
    void Render() override {
        auto* root = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
        auto* view = root ? root->GetComponent<frontend::LoadingView>() : nullptr;
        if (view == nullptr || !view->labelProgress) return;
        int percent = -1;
        if (std::sscanf(view->labelProgress->text.c_str(), "LOADING... %d%%", &percent) != 1) return;
        pictures->push_back(percent);
    }
};

TEST_F(LoadingSceneTest, TheFigureRisesStepByStepWhileTheTrackIsBuilt) {
    // A real track, without what a race adds to it.
    TrackScenes::Register();
    TrackScenes::SetExtras({});
    std::vector<int> pictures;
    auto watcher = std::make_unique<BriefingWatcher>();
    watcher->pictures = &pictures;
    Engine().SetRenderer(std::move(watcher));
    Constant::ReplaceSceneWithLoading("", "S10");
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveSceneName() == "S10"; }, 20));
    Engine().SetRenderer(nullptr);

    // Frames only ever show 0%: every figure in between was drawn from inside the build, with the briefing
    // still up.
    std::vector<int> figures;
    for (int p : pictures)
        if (figures.empty() || figures.back() != p) figures.push_back(p);
    std::string said;
    for (int f : figures) said += std::to_string(f) + "% ";
    SCOPED_TRACE(said);
    ASSERT_GE(figures.size(), 2u);
    EXPECT_EQ(figures.front(), 0);
    EXPECT_EQ(figures.back(), 100);
    int rises = 0;
    for (std::size_t i = 1; i < figures.size(); ++i) {
        EXPECT_GT(figures[i], figures[i - 1]) << "the figure went back";
        ++rises;
    }
    EXPECT_GT(rises, 3);
}

TEST_F(LoadingSceneTest, NothingToLoadGoesBackToTheMenus) {
    Constant::ReplaceSceneWithLoading("", "NoSuchTrack");
    EXPECT_TRUE(
        StepUntil([] { return engine::SceneManager::GetActiveSceneName() == Constant::SCENE_NAME_COMMON; }, 20));
    EXPECT_EQ(menuBuilds, 1);
}

TEST_F(LoadingSceneTest, TheMenuAtlasesAreLetGoOnlyWhenNothingShownDrawsFromThem) {
    // The default atlas (the first registered) is never let go: sprites without an atlas of their own use it.
    if (!engine::UISprite::defaultAtlas())
        engine::UISprite::RegisterAtlas(std::make_shared<engine::SpriteAtlas>("Default", nullptr));
    for (const char* name : {"Archive Atlas", "Avatar Atlas", "Race Atlas"})
        engine::UISprite::RegisterAtlas(std::make_shared<engine::SpriteAtlas>(name, nullptr));
    // A badge on the screen draws from the archive atlas.
    auto* badge = engine::GameObject::Create("Badge")->AddComponent<engine::UISprite>();
    badge->atlas = engine::UISprite::FindAtlas("Archive Atlas");
    EXPECT_EQ(frontend::LoadingController::ClearAtlas(), 1);
    EXPECT_NE(engine::UISprite::FindAtlas("Archive Atlas"), nullptr) << "in use: kept";
    EXPECT_EQ(engine::UISprite::FindAtlas("Avatar Atlas"), nullptr) << "unused: let go";
    EXPECT_NE(engine::UISprite::FindAtlas("Race Atlas"), nullptr) << "not a menu atlas";
    // Once nothing shows it, the next clearing lets it go too.
    badge->atlas.reset();
    EXPECT_EQ(frontend::LoadingController::ClearAtlas(), 1);
    EXPECT_EQ(engine::UISprite::FindAtlas("Archive Atlas"), nullptr);
    EXPECT_TRUE(engine::UISprite::ReleaseAtlasIfUnused("Race Atlas"));
}

}  // namespace
