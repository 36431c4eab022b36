// A headless engine, a fresh store and fresh tables (CatalogueFixture), a profile that has not loaded, the catalogue's
// start-up registered with it, no prize race, and a stand-in for the screens that records toasts and buy dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "catalogue/CatalogueEvents.h"
#include "catalogue/CatalogueStartup.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/OnlineServices.h"
#include "profile/services/UIServices.h"

// Toasts are kept with the time they answer; a not-enough-coins dialog is kept with its Cancel.
class GarageScreens : public services::UIServices {
public:
    std::vector<std::string> toasts;
    std::vector<services::ClickDelegate> dialogs;
    float toastSeconds = 1.25f;

    float Toast(engine::GameObject*, const std::string& msg) override {
        toasts.push_back(msg);
        return toastSeconds;
    }
    services::AbstractController* CreateBuyDialog(services::CommonController*, engine::GameObject*,
                                                  services::AbstractController*, const std::string&, int,
                                                  services::ClickDelegate cancel) override {
        dialogs.push_back(std::move(cancel));
        return nullptr;
    }
    // Cancel on the latest dialog, as the player presses it.
    void CancelLastDialog() {
        ASSERT_FALSE(dialogs.empty());
        auto cancel = dialogs.back();
        if (cancel) cancel(nullptr);
    }
};

class GarageFixture : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        GameSettings::ResetForTests();
        services::AwardRankManager::ResetForTests();
        SceneConstant::isAwardRank = false;
        CatalogueStartup::Register();
        auto ui = std::make_unique<GarageScreens>();
        screens = ui.get();
        services::Registered<services::UIServices>::Register(std::move(ui));
        content::SetCatalogueEventHooks({[this] { ++firstUpgradeEvents; }, [this] { ++firstPaintEvents; },
                                         [this](int car, int paint) {
                                             paintsBought.push_back(std::to_string(car) + "_" + std::to_string(paint));
                                         }});
    }

    void TearDown() override {
        services::Registered<services::UIServices>::ResetForTests();
        services::Registered<services::CatalogueServices>::ResetForTests();
        services::Registered<services::EntityAwardRank::Lookups>::ResetForTests();
        content::SetCatalogueEventHooks({});
        services::AwardRankManager::ResetForTests();
        SceneConstant::isAwardRank = false;
        GameSettings::ResetForTests();
        CatalogueFixture::TearDown();
    }

    // The whole profile load, catalogue steps included.
    void LoadProfile() { GameSettings::LoadData(); }
    const std::vector<std::string>& Toasts() const { return screens->toasts; }

    GarageScreens* screens = nullptr;
    int firstUpgradeEvents = 0;
    int firstPaintEvents = 0;
    // The paint-purchase events, "carGid_paintGid" each.
    std::vector<std::string> paintsBought;
};
