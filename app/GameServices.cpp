#include "app/GameServices.h"

#include "catalogue/CatalogueStartup.h"
#include "engine/net/HttpClient.h"
#include "platform/PlatformUtil.h"
#include "profile/GameSettings.h"

namespace ringroad::app {

void ConnectGameServices(engine::Engine& engine) {
    PlatformUtil::RegisterWithProfile();
    CatalogueStartup::Register();
    engine::HttpClient::Shared().PumpEachFrame(engine);
}

void LoadPlayerProfile() { GameSettings::LoadData(); }

}  // namespace ringroad::app
