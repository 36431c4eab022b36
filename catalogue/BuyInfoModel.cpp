/*
 * Runs one coin purchase from request to outcome. Buy checks the request and wraps it with its
 * callbacks in a Purchase, BuyConfirm takes the coins, and BuyConfirmResult either credits the
 * goods and calls the success callback or opens the not-enough-coins dialog. With enough coins all
 * of this happens before Buy returns; otherwise the purchase waits in the dialog's cancel handler,
 * which leads to the failure callback. The shared FlowState remembers the latest purchases for the
 * dialog's title and price, the log and the two getters.
 */
#include "catalogue/BuyInfoModel.h"

#include "catalogue/CatalogueText.h"
#include "catalogue/ContentTable.h"
#include "catalogue/TypeInfoData.h"
#include "engine/core/Log.h"
#include "platform/UMengConstant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"

// One purchase from Buy to its end. The not-enough-coins dialog keeps its own purchase, so a later purchase
// cannot take over its Cancel and leave the first caller waiting for ever.
struct BuyInfoModel::Purchase {
    std::shared_ptr<BuyInfo> buyInfo;
    services::AbstractController* parentController = nullptr;  // used only while Buy runs
    Constant::VoidStringDelegate delAfterSuccess;
    services::ClickDelegate delAfterFail;
    // Set once the outcome is settled, by success or by cancel; a later cancel then does nothing.
    bool ended = false;
};

namespace {
constexpr int TXT_COIN_NAME = 450;
constexpr int TXT_COINS_BOUGHT = 453;
constexpr int TXT_N2O_NAME = 454;
constexpr int TXT_N2O_BOUGHT = 457;

// The current purchase and the last top-level one: the latter holds the request, parent and callbacks that the
// not-enough-coins dialog is titled by (buyInfoOriginal, delAfterSuccessOriginal, delAfterFailOriginal).
struct FlowState {
    std::shared_ptr<BuyInfoModel::Purchase> current;
    std::shared_ptr<BuyInfoModel::Purchase> original;
};
}  // namespace

namespace {
content::LazyState<FlowState>& State() {
    static content::LazyState<FlowState> state;
    return state;
}

std::string NameOf(const std::shared_ptr<BuyInfoModel::Purchase>& purchase) {
    return purchase && purchase->buyInfo ? purchase->buyInfo->Name() : std::string("none");
}
}  // namespace

void BuyInfoModel::Buy(std::shared_ptr<BuyInfo> info, services::AbstractController* parent,
                       Constant::VoidStringDelegate delAfterSuccessNew, services::ClickDelegate delAfterFailNew,
                       bool isInnerBuy) {
    // The success callback is required because it is called without a check once the coins are
    // taken. This refusal runs neither callback.
    if (!info || !delAfterSuccessNew) {
        engine::Log("Buy refused: a purchase needs a request and a success callback");
        return;
    }
    // Prices can come from the server (prize-race fees): a negative one would pay the player for buying.
    if (info->Currency() < 0 || info->TypeCurrency() != TypeInfoData::T_COIN) {
        engine::Log("Buy refused: " + info->Name() + " is not for sale (price " + std::to_string(info->Currency()) +
                    ", pay type " + std::to_string(info->TypeCurrency()) + ")");
        // The refusal comes before a Purchase exists, so the shared state still describes the
        // previous purchase.
        if (delAfterFailNew) delAfterFailNew(nullptr);
        return;
    }
    auto purchase = std::make_shared<Purchase>();
    purchase->buyInfo = std::move(info);
    purchase->parentController = parent;
    purchase->delAfterSuccess = std::move(delAfterSuccessNew);
    purchase->delAfterFail = std::move(delAfterFailNew);

    FlowState& state = State().Get();
    state.current = purchase;
    engine::Log("buyinfo : name :" + purchase->buyInfo->Name());
    // An inner purchase leaves the top-level one in place, so if coins run short the dialog shows
    // the outer goods and price.
    if (!isInnerBuy) state.original = purchase;
    engine::Log("delAfterSuccess : " + NameOf(state.current) +
                " , delAfterSuccessOriginal : " + NameOf(state.original));
    // The local pointer keeps the purchase alive through the whole call, even if a callback starts
    // another Buy and replaces the current one.
    BuyConfirm(purchase);
}

void BuyInfoModel::BuyConfirm(const std::shared_ptr<Purchase>& purchase) {
    engine::Log("Buy Confirm =====================");
    BuyInfo& info = *purchase->buyInfo;
    // The coins go first and the result decides the rest, so goods are credited only after a
    // successful payment. A price of 0 also comes this way.
    const bool paid = GameSettings::SubCountCoin(info.Currency());
    // Reported as one unit at the full price, even when the purchase brings a larger amount.
    if (paid) UMengConstant::Buy(info.Name(), 1, static_cast<float>(info.Currency()));
    engine::Log(std::string("isPaySuccess : ") + (paid ? "True" : "False"));
    BuyConfirmResult(purchase, paid, paid ? BuyResultCode::Success : BuyResultCode::LACK_COIN);
}

void BuyInfoModel::BuyConfirmResult(const std::shared_ptr<Purchase>& purchase, bool isPaySuccess, int payCode) {
    if (isPaySuccess && payCode == BuyResultCode::Success) {
        BuyInfo& info = *purchase->buyInfo;
        // The goods are credited before the callback runs, so the caller already sees the new
        // balance.
        std::optional<std::string> msg = GetItem(info);
        if (info.TypeCurrency() == TypeInfoData::T_COIN) {
            UMengConstant::OnEvent(UMengConstant::EVENT_ID_EXCHANGE, std::to_string(info.GID()));
        }
        purchase->ended = true;
        purchase->delAfterSuccess(msg);
        return;
    }
    if (payCode == BuyResultCode::Cancelled) {
        BuyCancel(purchase);
    } else if (payCode == BuyResultCode::LACK_COIN) {
        // Without any top-level purchase so far, the dialog falls back to this purchase's own
        // request.
        const auto& original = State().Get().original;
        ShowDialogLackCoinFirst(purchase, original ? *original->buyInfo : *purchase->buyInfo);
    }
}

void BuyInfoModel::ShowDialogLackCoinFirst(const std::shared_ptr<Purchase>& purchase, BuyInfo& orgInfo) {
    // The handler holds a shared pointer to the purchase, since the state may have moved on by the
    // time the player cancels. The parent controller is passed on now and not kept for the
    // handler's use.
    services::ComponentConstant::CreateBuyDialog(SceneConstant::CommonController(), nullptr, purchase->parentController,
                                                 GetItemName(orgInfo), orgInfo.Currency(),
                                                 [purchase](engine::GameObject*) { BuyLackCurrencyCancel(purchase); });
}

void BuyInfoModel::BuyLackCurrencyCancel(const std::shared_ptr<Purchase>& purchase) {
    BuyCancel(purchase);
}

void BuyInfoModel::BuyCancel(const std::shared_ptr<Purchase>& purchase) {
    // Cancel and the back key may both reach here; the caller hears of the failure once.
    if (purchase->ended) return;
    // Marked before the callback, so a cancel triggered from inside it returns at once.
    purchase->ended = true;
    if (purchase->delAfterFail) purchase->delAfterFail(nullptr);
}

// Credits coins or N2O and returns the message for the success callback. The amount credited and
// the amount in the text both come from ItemCount, so they agree.
std::optional<std::string> BuyInfoModel::GetItem(BuyInfo& info) {
    engine::Log("Get item");
    switch (info.TypeItem()) {
        case TypeInfoData::T_N2O:
            GameSettings::AddCountN2O(info.ItemCount());
            return Format(content::Text(TXT_N2O_BOUGHT), info.ItemCount());
        case TypeInfoData::T_COIN:
            GameSettings::AddCountCoin(info.ItemCount());
            return Format(content::Text(TXT_COINS_BOUGHT), info.ItemCount());
        default:
            // Nothing is credited here for other kinds, cars and paints included; handing those
            // over is left to the caller. The message may be empty.
            return info.Desc();
    }
}

// Builds the dialog's title: coins and N2O get a text with their amount, other goods their own
// name. It credits nothing, unlike GetItem.
std::string BuyInfoModel::GetItemName(BuyInfo& info) {
    engine::Log("Get item");
    switch (info.TypeItem()) {
        case TypeInfoData::T_N2O:
            return Format(content::Text(TXT_N2O_NAME), info.ItemCount());
        case TypeInfoData::T_COIN:
            return Format(content::Text(TXT_COIN_NAME), info.ItemCount());
        default:
            return info.Name();
    }
}

// The purchase stays here after it ends, until the next accepted Buy replaces it; a refused Buy
// leaves it unchanged. Null when there has been none.
std::shared_ptr<BuyInfo> BuyInfoModel::CurrentBuyInfo() {
    const auto& current = State().Get().current;
    return current ? current->buyInfo : nullptr;
}

// Differs from CurrentBuyInfo only while the latest purchase is an inner one.
std::shared_ptr<BuyInfo> BuyInfoModel::OriginalBuyInfo() {
    const auto& original = State().Get().original;
    return original ? original->buyInfo : nullptr;
}
