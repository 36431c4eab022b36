#include "online/Online.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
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
    frontend::InstallFrontend();
    RegisterAll();
    // RINGROAD_PRIZE_OPEN=rank opens the detailed ranking of the first match shown, for screenshots.
    const char* open = std::getenv("RINGROAD_PRIZE_OPEN");
    AwardRankController::openRankAtStart = open && std::string(open) == "rank";
    SceneConstant::ShowCommonScene(SceneConstant::Award);
}

void RegisterAll() {
    services::Registered<services::OnlineServices>::Register(std::make_unique<OnlineServicesImpl>());
    RegisterPrizeRaceScreens();
}

}  // namespace online
