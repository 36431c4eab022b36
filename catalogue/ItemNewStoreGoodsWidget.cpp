/*
 * Creates and runs one goods item of the store screen. Create picks a template by shop type,
 * places the instance and passes the data to Init, which stores it and fills the labels. Start
 * ties the item's delegate to BuyRequest, which sends the goods through BuyInfoModel; after a
 * purchase BuySuccess plays the sound, shows the message and calls the screen's update callback.
 */
#include "catalogue/ItemNewStoreGoodsWidget.h"

#include "catalogue/BuyInfoModel.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ShopInfo.h"
#include "catalogue/StoreUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"

namespace {
constexpr int TEXT_DISCOUNT = 327;  // "[FFFF00]{0} dis[-]"

// Null means that the shop type has no item template, and Create then makes nothing.
const char* TemplateOf(const ShopInfo& row) {
    if (row.ShopType() == "SHOP_COIN") return Constant::RES_ITEM_NEW_STORE_GOODS_COIN;
    if (row.ShopType() == "SHOP_N2O") return Constant::RES_ITEM_NEW_STORE_GOODS_N2O;
    return nullptr;
}
}  // namespace

void ItemNewStoreGoodsWidget::ItemPosition(int index, int& x, int& y) {
    // Items run along a slanted line: index 0 lies at (-46, -170), index 1 at (-4, -12) and index
    // 2 at (38, 146).
    x = 42 * index - 46;
    y = 158 * index - 170;
}

ItemNewStoreGoodsWidget* ItemNewStoreGoodsWidget::Create(services::AbstractController* parentController,
                                                         engine::Transform* parent, ShopInfo* shopInfo, int index,
                                                         services::ClickDelegate delUpdateUI) {
    // Every check that can fail comes before Instantiate, so a null result leaves no half-made
    // object behind.
    if (shopInfo == nullptr) return nullptr;
    const char* path = TemplateOf(*shopInfo);
    if (path == nullptr) return nullptr;
    const engine::Template* original = engine::Resources::Load(path);
    if (original == nullptr) return nullptr;
    engine::GameObject* go = engine::Instantiate(original, parent);
    int x = 0, y = 0;
    ItemPosition(index, x, y);
    engine::Transform& t = go->transform();
    t.SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.f});
    t.SetLocalScale({1.f, 1.f, 1.f});
    if (parent != nullptr) t.SetLocalRotation(parent->localRotation());
    auto* item = go->GetComponent<ItemNewStoreGoodsWidget>();
    // The template may already carry the component; adding one only when it is absent keeps a
    // single widget on the object.
    if (item == nullptr) item = go->AddComponent<ItemNewStoreGoodsWidget>();
    item->Init(parentController, shopInfo, index, std::move(delUpdateUI));
    return item;
}

void ItemNewStoreGoodsWidget::Init(services::AbstractController* parentController, ShopInfo* shopInfo, int index,
                                   services::ClickDelegate delUpdateUI) {
    mParentController = parentController;
    mShopInfo = shopInfo;
    // Stays null without shop info, and BuyRequest then ignores the click.
    mBuyInfo = shopInfo ? shopInfo->BuyInfo() : nullptr;
    mIndex = index;
    mDelUpdateUI = std::move(delUpdateUI);
    ShowInfo();
}

void ItemNewStoreGoodsWidget::ShowInfo() {
    if (mShopInfo == nullptr) return;
    labelItem = "x" + std::to_string(mShopInfo->GoodAmountOrId());
    const std::optional<float> discount = mShopInfo->Discount();
    // The badge is switched both ways, and the next line empties the label when there is no
    // discount, so a second Init leaves nothing of the earlier goods on show.
    if (engine::GameObject* badge = widgetBenefit.Get()) badge->SetActive(discount.has_value());
    labelBenefitHint = discount ? Format(content::Text(TEXT_DISCOUNT), *discount) : std::string();
}

void ItemNewStoreGoodsWidget::Start() {
    AbstractWidget::Start();
    // The delegate captures a Ref instead of `this`: once the item is gone, Get() gives null and
    // the click does nothing.
    engine::Ref<ItemNewStoreGoodsWidget> self(this);
    SetDelegate([self](engine::GameObject* button) {
        if (ItemNewStoreGoodsWidget* item = self.Get()) item->BuyRequest(button);
    });
}

void ItemNewStoreGoodsWidget::BuyRequest(engine::GameObject*) {
    if (!mBuyInfo) return;
    // The answer reaches the item only while it still exists.
    engine::Ref<ItemNewStoreGoodsWidget> self(this);
    // With enough coins the purchase can finish inside this call, BuySuccess included, so code
    // placed after it could run on an already updated screen. No failure callback is passed,
    // because the item keeps no pending state to undo.
    BuyInfoModel::Buy(
        mBuyInfo, mParentController.Get(),
        [self](const std::optional<std::string>& msg) {
            if (ItemNewStoreGoodsWidget* item = self.Get()) item->BuySuccess(msg);
        },
        nullptr, false);
}

void ItemNewStoreGoodsWidget::BuySuccess(const std::optional<std::string>& msg) {
    AudioUtil::PlaySoundEffect(soundBuySuccess);
    // A purchase without a message still calls Toast, with an empty string.
    content::Toast(msg.value_or(""));
    // A screen may pass no update callback.
    if (mDelUpdateUI) mDelUpdateUI(nullptr);
    engine::Log("Buy Success");
}
