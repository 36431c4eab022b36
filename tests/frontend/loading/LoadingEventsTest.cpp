// What the loading scene tells the platform on its way into a race (the advert level, the first-run funnel, the
// level's first play and the level start, once per install where they are once-only), and the rewarded video it
// offers for 2 N2O before the load when the platform has one ready.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/TipInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/UILabel.h"
#include "frontend/loading/LoadingScene.h"
#include "platform/PlatformEditor.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "tests/frontend/common/CommonSceneFixture.h"
#include "ui/dialogs/DialogCommon.h"

namespace {

// The platform as a phone's would answer: a video may be ready, and every call the loading scene makes is noted.
class StandInPlatform : public PlatformEditor {
public:
    bool videoReady = false;
    MadEventHandler* videoListener = nullptr;
    std::vector<std::string> calls;

    void UMeng_OnEvent(const PlatformText& id, const PlatformText& label) override {
        calls.push_back(id.value_or("") + "|" + label.value_or(""));
    }
    void UMeng_StartLevel(const PlatformText& level) override { calls.push_back("StartLevel " + level.value_or("")); }
    void Nox_SetLevel(int levelId) override { calls.push_back("Nox_SetLevel " + std::to_string(levelId)); }
    bool Nox_HasVideo() override { return videoReady; }
    void Nox_ShowVideo(MadEventHandler* listener) override {
        calls.push_back("ShowVideo");
        videoListener = listener;
    }
};

class LoadingEvents : public CommonSceneTest {
protected:
    void SetUp() override {
        CommonSceneTest::SetUp();
        UMengConstant::ResetForTests();
        UMengConstant::SetClockForTests([] { return 1000.0; });
        auto owned = std::make_unique<StandInPlatform>();
        platform = owned.get();
        PlatformUtil::SetInstanceForTests(std::move(owned));
        GameSettings::LoadData();
        engine::SceneManager::Register(TRACK, [this] {
            ++trackBuilds;
            engine::GameObject::Create("Track");
        });
    }
    void TearDown() override {
        Constant::SetSceneName2Load("");
        PlatformUtil::ResetForTests();
        UMengConstant::ResetForTests();
        CommonSceneTest::TearDown();
    }
    // Enters the loading scene for a race of the level and lets it run a few frames.
    frontend::LoadingController* EnterLoading(int levelId) {
        LevelInfoManager::SetSelectedLevelInfo(levelId);
        Constant::ReplaceSceneWithLoading("", TRACK);
        Step(2);
        auto* root = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
        return root ? root->GetComponent<frontend::LoadingController>() : nullptr;
    }
    bool TrackTookOver() {
        return StepUntil([] { return engine::SceneManager::GetActiveSceneName() == TRACK; }, 20);
    }
    static constexpr const char* TRACK = "LoadingEventsTrack";
    StandInPlatform* platform = nullptr;
    int trackBuilds = 0;
};

TEST_F(LoadingEvents, TheFirstRaceSendsTheFunnelAndTheLevelEventsInOrderAndLaterRacesOnlyTheLevelOnes) {
    const LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(3);
    ASSERT_NE(level, nullptr);
    const std::string gid = std::to_string(level->GID());
    ASSERT_NE(EnterLoading(3), nullptr);
    ASSERT_TRUE(TrackTookOver());
    // No start mark was set in this run, so the load time reads 99.
    EXPECT_EQ(platform->calls,
              (std::vector<std::string>{"Nox_SetLevel 3", "Step|52-Load_End", "Step|53-Load_99",
                                        "Pass|" + gid + "_Play", "Step|60-Race_Start", "StartLevel Level-3"}));

    platform->calls.clear();
    ASSERT_NE(EnterLoading(3), nullptr);
    ASSERT_TRUE(TrackTookOver());
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"Nox_SetLevel 3", "StartLevel Level-3"}));

    // Another level's first play is its own.
    platform->calls.clear();
    const std::string gid7 = std::to_string(LevelInfoManager::GetLevelInfoByLevelId(7)->GID());
    ASSERT_NE(EnterLoading(7), nullptr);
    ASSERT_TRUE(TrackTookOver());
    EXPECT_EQ(platform->calls,
              (std::vector<std::string>{"Nox_SetLevel 7", "Pass|" + gid7 + "_Play", "StartLevel Level-7"}));
    EXPECT_EQ(trackBuilds, 3);
}

TEST_F(LoadingEvents, APrizeRaceSendsNoLevelEvents) {
    // In prize-race mode the selected level is the match's race level, which this race has none of: no advert
    // level either.
    SceneConstant::isAwardRank = true;
    ASSERT_NE(EnterLoading(5), nullptr);
    ASSERT_TRUE(TrackTookOver());
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"Step|52-Load_End", "Step|53-Load_99"}));
}

TEST_F(LoadingEvents, TheTipLineIsTheTipTablesEmptyTipWithoutTheOldHardWrittenTips) {
    frontend::LoadingController* loading = EnterLoading(0);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->loadingView.Get(), nullptr);
    EXPECT_EQ(loading->loadingView.Get()->labelTip.Get()->text, TipInfoModel::GetRandomTip());
    EXPECT_EQ(loading->loadingView.Get()->labelTip.Get()->text, "");
    // The simple loader puts its "Tip:" before the same empty tip.
    auto* loader = engine::GameObject::Create("Loader")->AddComponent<frontend::Init4Loading>();
    auto* tip = engine::GameObject::Create("Tip")->AddComponent<engine::UILabel>();
    loader->txtTip = tip;
    Step();
    EXPECT_EQ(tip->text, "提示：");
}

TEST_F(LoadingEvents, WithoutAVideoReadyNothingIsOfferedAndTheTrackLoadsAtOnce) {
    frontend::LoadingController* loading = EnterLoading(0);
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->IsOfferingVideo());
    EXPECT_EQ(engine::GameObject::FindWithTag(Constant::TAG_DIALOG_COMMON), nullptr);
    EXPECT_TRUE(TrackTookOver());
}

TEST_F(LoadingEvents, AVideoOfferHoldsTheLoadUntilItIsDeclinedOrTheVideoCloses) {
    platform->videoReady = true;
    struct Case {
        const char* what;
        bool watch, rewarded, backKey;
        int n2o;
    };
    const Case cases[] = {
        {"declined", false, false, false, 0},
        {"declined with the back key", false, false, true, 0},
        {"watched to the end", true, true, false, frontend::LoadingController::VIDEO_N2O},
        {"closed before the reward", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n2o = GameSettings::CountN2O();
        const int builds = trackBuilds;
        platform->videoListener = nullptr;
        frontend::LoadingController* loading = EnterLoading(0);
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(loading->IsOfferingVideo());
        auto* dialogObject = engine::GameObject::FindWithTag(Constant::TAG_DIALOG_COMMON);
        ASSERT_NE(dialogObject, nullptr);
        auto* dialog = dialogObject->GetComponent<DialogCommonController>();
        EXPECT_EQ(dialog->View()->title->text, "Show Ad");
        EXPECT_EQ(dialog->View()->content->text, "Watch Video get 2 nitros?");
        Step(10);
        EXPECT_FALSE(loading->HasStartedLoad()) << "the offer holds the load";
        if (c.backKey) {
            ReleaseBack();
        } else if (!c.watch) {
            dialog->Cancel(nullptr);
        } else {
            dialog->Confirm(nullptr);
            ASSERT_EQ(platform->videoListener, loading);
            Step(5);
            EXPECT_FALSE(loading->HasStartedLoad()) << "the video is still on";
            if (c.rewarded) {
                loading->OnAdRewarded("video");
                loading->OnAdRewarded("video");  // a repeated message pays nothing more
            }
            loading->OnAdClosed("video");
        }
        ASSERT_TRUE(TrackTookOver());
        EXPECT_EQ(GameSettings::CountN2O() - n2o, c.n2o);
        EXPECT_EQ(trackBuilds, builds + 1);
    }
}

}  // namespace
