#include "online/Online.h"

#include <memory>

#include "online/client/OnlineController.h"
#include "online/client/OnlineSettings.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/Registered.h"

namespace online {

namespace {

// What the screens below the online folder reach of it.
class OnlineServicesImpl : public services::OnlineServices {
public:
    void UpdateAll() override { OnlineController::Create()->UpdateAll(); }
    bool IsBlackUser() override { return OnlineSettings::IsBlackUser(); }
};

}  // namespace

void RegisterAll() {
    services::Registered<services::OnlineServices>::Register(std::make_unique<OnlineServicesImpl>());
}

}  // namespace online
