#include "online/Online.h"

#include <algorithm>
#include <memory>

#include "online/client/OnlineController.h"
#include "online/client/OnlineSettings.h"
#include "online/rankings/ViewOnline.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/Registered.h"

namespace online {

namespace {

// What the screens below the online folder reach of it.
class OnlineServicesImpl : public services::OnlineServices {
public:
    void UpdateAll() override { OnlineController::Create()->UpdateAll(); }
    bool IsBlackUser() override { return OnlineSettings::IsBlackUser(); }
    void OpenRankings(int tab, std::optional<int> levelId, std::optional<int> examId) override {
        OnlineController::Create();
        ViewOnline::Show(nullptr, static_cast<ViewOnline::TabEnum>(std::clamp(tab, 0, 3)),
                         levelId.value_or(ViewOnline::CurrentLevel()), examId.value_or(ViewOnline::CurrentExam()));
    }
};

}  // namespace

void RegisterAll() {
    services::Registered<services::OnlineServices>::Register(std::make_unique<OnlineServicesImpl>());
    ViewOnline::RegisterTemplates();
}

}  // namespace online
