// The one entry of every purchase in the game. Every good is priced in coins and needs no confirmation: when
// the balance covers the price, the price is taken, coin and N2O goods are added, and the success callback
// runs before Buy returns; when it does not, the not-enough-coins dialog opens and its Cancel runs the
// failure callback of that purchase, once. What a good does beyond coins and N2O (a car owned, a chapter
// open) is the success callback's work.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "catalogue/BuyInfo.h"
#include "profile/Constant.h"
#include "profile/services/UIServices.h"

// Codes the confirm step hands to the result step.
struct BuyResultCode {
    static constexpr int Success = 0;
    static constexpr int Cancelled = -100000000;
    static constexpr int LACK_COIN = -200000000;
};

class BuyInfoModel {
public:
    // Buys `info` for `parent`'s screen (may be none). `delAfterSuccessNew` is required and receives the message
    // to show (none for a request without one); `delAfterFailNew` may be none and is called with no object.
    // `isInnerBuy` is false for every purchase the game starts. A request priced below 0, or not paid in coins,
    // is refused: nothing is taken or sent, and the failure callback runs at once.
    static void Buy(std::shared_ptr<BuyInfo> info, services::AbstractController* parent,
                    Constant::VoidStringDelegate delAfterSuccessNew, services::ClickDelegate delAfterFailNew,
                    bool isInnerBuy);

    // Grants the goods the flow grants itself (coins, N2O) and returns the success message.
    static std::optional<std::string> GetItem(BuyInfo& info);
    // The goods' name as the not-enough-coins dialog titles it.
    static std::string GetItemName(BuyInfo& info);

    // The request of the latest purchase and of the latest top-level purchase (none before the first).
    static std::shared_ptr<BuyInfo> CurrentBuyInfo();
    static std::shared_ptr<BuyInfo> OriginalBuyInfo();

    // One purchase from Buy to its end (defined with the flow).
    struct Purchase;

private:
    static void BuyConfirm(const std::shared_ptr<Purchase>& purchase);
    static void BuyConfirmResult(const std::shared_ptr<Purchase>& purchase, bool isPaySuccess, int payCode);
    static void ShowDialogLackCoinFirst(const std::shared_ptr<Purchase>& purchase, BuyInfo& orgInfo);
    // The not-enough-coins dialog's Cancel (and back key): the failure callback of the dialog's own purchase.
    static void BuyLackCurrencyCancel(const std::shared_ptr<Purchase>& purchase);
    static void BuyCancel(const std::shared_ptr<Purchase>& purchase);
};

// A static table of purchase requests, built empty: every request comes from the shop catalogue's rows instead.
struct BuyInfoData {
    static std::span<BuyInfo> datas() { return {}; }
};
