// The store entry of one coin-pack or N2O-pack row: it shows the pack's amount and its discount badge, and a
// click buys the row through the buy flow. No screen offers packs today; the two templates it is made from
// ("Prefab/Component/ItemNewStoreGoodsCoin" and "...N2O") come with the UI kit, which binds its labels to the
// texts below.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogue/BuyInfo.h"
#include "engine/core/Ref.h"
#include "profile/services/UIServices.h"

namespace engine {
class AudioClip;
class GameObject;
class Transform;
}  // namespace engine
class ShopInfo;

class ItemNewStoreGoodsWidget : public services::AbstractWidget {
public:
    // Instantiates the row's template under `parent` as item `index` of a list, initialises it and answers it;
    // none for a row of another shop type, or when the template is not registered.
    static ItemNewStoreGoodsWidget* Create(services::AbstractController* parentController, engine::Transform* parent,
                                           ShopInfo* shopInfo, int index, services::ClickDelegate delUpdateUI);
    // Where item `index` of a list sits under its parent (integer layout of the store list).
    static void ItemPosition(int index, int& x, int& y);

    // Keeps the screen, the row with its request, the place and the update callback, then shows the row.
    void Init(services::AbstractController* parentController, ShopInfo* shopInfo, int index,
              services::ClickDelegate delUpdateUI);
    // Fills the amount label and shows the discount badge only for a discounted row.
    void ShowInfo();
    // The click: buys the row for the screen; a failure calls nothing here.
    void BuyRequest(engine::GameObject* button);
    // After a purchase: the buy sound, the message as a toast, then the update callback.
    void BuySuccess(const std::optional<std::string>& msg);

    void Start() override;

    // What the amount label reads ("x" and the amount).
    std::string labelItem;
    // The discount badge (an object of the template, when it has one) and the text its label reads.
    engine::Ref<engine::GameObject> widgetBenefit;
    std::string labelBenefitHint;
    // Played after a purchase succeeded; the template sets it.
    std::shared_ptr<engine::AudioClip> soundBuySuccess;

    ShopInfo* GetShopInfo() const { return mShopInfo; }
    int Index() const { return mIndex; }

private:
    engine::Ref<services::AbstractController> mParentController;
    ShopInfo* mShopInfo = nullptr;
    std::shared_ptr<BuyInfo> mBuyInfo;
    int mIndex = 0;
    services::ClickDelegate mDelUpdateUI;
};
