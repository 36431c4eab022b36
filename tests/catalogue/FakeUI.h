// The UI side of the buy flow for tests: toasts are recorded, and the not-enough-coins dialog is recorded with
// its cancel handler so a test can press Cancel (or the back key) later.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "profile/services/UIServices.h"

class FakeUI : public services::UIServices {
public:
    struct Dialog {
        services::AbstractController* parent;
        std::string title;
        int productCoins;
        services::ClickDelegate cancel;
    };
    std::vector<std::string> toasts;
    std::vector<Dialog> dialogs;

    float Toast(engine::GameObject*, const std::string& msg) override {
        toasts.push_back(msg);
        return 1.5f;
    }
    services::AbstractController* CreateBuyDialog(services::CommonController*, engine::GameObject*,
                                                  services::AbstractController* parent, const std::string& title,
                                                  int productCoins, services::ClickDelegate cancel) override {
        dialogs.push_back({parent, title, productCoins, std::move(cancel)});
        return nullptr;
    }
    // Presses Cancel on dialog `i`, as the dialog does: the handler with the button, then it closes.
    void Cancel(std::size_t i) {
        if (dialogs.at(i).cancel) dialogs.at(i).cancel(nullptr);
    }

    static FakeUI& Install() {
        auto fake = std::make_unique<FakeUI>();
        FakeUI& ref = *fake;
        services::Registered<services::UIServices>::Register(std::move(fake));
        return ref;
    }
};
