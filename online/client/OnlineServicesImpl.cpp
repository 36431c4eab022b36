#include "online/Online.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "frontend/common/CommonScene.h"
#include "online/client/OnlineController.h"
#include "online/client/OnlineSettings.h"
#include "online/prize/AwardRankController.h"
#include "online/prize/AwardRankView.h"
#include "online/prize/ViewAwardRankOnline.h"
#include "profile/Constant.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/Registered.h"
#include "profile/text/i18n.h"

namespace online {

namespace {

// What the screens below the online folder reach of it.
class OnlineServicesImpl : public services::OnlineServices {
public:
    void CreateAwardRank(services::CommonController* common) override {
        // The screen's templates are registered on first use, so a scene builder that reset the registry still
        // finds them.
        RegisterPrizeRaceScreens();
        AwardRankController::Create(common);
    }
    void UpdateAll() override { OnlineController::Create()->UpdateAll(); }
    bool IsBlackUser() override { return OnlineSettings::IsBlackUser(); }
};

}  // namespace

void RegisterPrizeRaceScreens() {
    engine::Resources::Register(Constant::RES_VIEW_AWARD_RANK, &AwardRankView::BuildTemplate);
    engine::Resources::Register(Constant::RES_VIEW_AWARD_RANK_ONLINE, &ViewAwardRankOnline::BuildTemplate);
}

void StartPrizeRaces() {
    if (const char* lang = std::getenv("RINGROAD_LANG"); lang && std::string(lang) == "zh") i18n::SetCurrentLanguage(0);
    // The splash measures the screen in the game; this flow starts without it.
    Constant::SetScreenRatios(engine::Screen::width(), engine::Screen::height());
    frontend::InstallFrontend();
    RegisterAll();
    // For screenshots: RINGROAD_PRIZE_OPEN=<match id> shows that match first, "rank" (or "<match id>:rank") opens
    // the detailed ranking too.
    const char* env = std::getenv("RINGROAD_PRIZE_OPEN");
    const std::string open = env ? env : "";
    AwardRankController::openRankAtStart = open.find("rank") != std::string::npos;
    AwardRankController::openMatchAtStart = OnlineController::ParseDigits(open.substr(0, open.find(':')));
    SceneConstant::ShowCommonScene(SceneConstant::Award);
}

void RegisterAll() {
    services::Registered<services::OnlineServices>::Register(std::make_unique<OnlineServicesImpl>());
    RegisterPrizeRaceScreens();
}

}  // namespace online
