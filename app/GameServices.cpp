/*
 * Runs the modules' registrations, ties the shared HTTP client to the engine and gives the UI its
 * font and atlas. StartGame calls ConnectGameServices after setting the quality level and before
 * starting the flow, so the first scene finds all of this in place.
 */
#include "app/GameServices.h"

#include "assets/GameAtlas.h"
#include "assets/GameFont.h"
#include "catalogue/CatalogueStartup.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/net/HttpClient.h"
#include "online/Online.h"
#include "platform/PlatformUtil.h"
#include "profile/GameSettings.h"
#include "racepresentation/RacePresentation.h"
#include "ui/UiRegistration.h"

namespace ringroad::app {

void ConnectGameServices(engine::Engine& engine) {
    PlatformUtil::RegisterWithProfile();
    CatalogueStartup::Register();
    ui::RegisterUi();
    racepresentation::RegisterAll();
    online::RegisterAll();
    engine::HttpClient::Shared().PumpEachFrame(engine);
    // The UI toolkit knows no font or atlas of its own: the game's come from assets/.
    engine::UILabel::SetFontProvider([](int pixelHeight) { return assets::GameFont(pixelHeight); });
    // The atlas is fetched right here, while fonts are asked for by pixel height through the
    // callback.
    engine::UISprite::RegisterAtlas(assets::SharedGameAtlas());
}

void LoadPlayerProfile() {
    GameSettings::LoadData();
}

}  // namespace ringroad::app
