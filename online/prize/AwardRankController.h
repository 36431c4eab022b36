// The prize-race list's logic: the list load, paging by arrows and swipes, entering a match (the fee proven, the
// server's start, the fee taken once the start is accepted, the car screen), claiming a prize, the detailed ranking
// and leaving to the main menu. It sits on the root of "Prefab/View/ViewAwardRank" with its AwardRankView.
//
// Every server answer comes back through a handle to this controller, so an answer that arrives after the screen
// went is dropped. A start or a claim in flight ignores further presses, so nothing is entered or claimed twice.
#pragma once

#include <any>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "frontend/common/SwipePager.h"
#include "ui/base/AbstractController.h"
#include "ui/base/UiDelegates.h"

namespace services {
class CommonController;
}

namespace online {

class AwardRankView;
class ViewAwardRankOnline;

class AwardRankController : public AbstractController {
public:
    static constexpr const char* EVENT_JOIN = "JoinR";
    static inline engine::Ref<AwardRankController> instance;
    // The development flow's request to open the detailed ranking once the first list has loaded.
    static inline bool openRankAtStart = false;
    // And its request to show a given match first.
    static inline std::optional<int> openMatchAtStart;
    // The development flow: claim the prize of the match shown first once the list is in (screenshots of the
    // user-info form).
    static inline bool openClaimAtStart = false;
    // And its request to hold the carousel part of the way to the next page, as a finger dragging it would
    // (screenshots of the strip mid-slide).
    static inline bool openSlideAtStart = false;

    // Re-shows the live screen or instantiates "Prefab/View/ViewAwardRank".
    static AwardRankController* Create(services::CommonController* common);
    void Init(services::CommonController* common);

    engine::Ref<AwardRankView> rankView;
    engine::Ref<ViewAwardRankOnline> awardRankView;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Back(engine::GameObject* button) override;

    // The first load (or the kept list); the answer goes to the view (AwardRankView::OnRequestCallback).
    void LoadList();
    // The list arrived: the first match to show, the carousel, and the development flow's requests.
    void OnListLoaded();

    void SelectPrev(engine::GameObject* = nullptr);
    void SelectNext(engine::GameObject* = nullptr);
    // The page button: start an open match, claim a prize.
    void ShowDetail(engine::GameObject* = nullptr);
    void ShowAwardRank(engine::GameObject* = nullptr);
    void BackFromRankView(engine::GameObject* sender, bool rebuild);

    void BuyMatchCoin();
    // The buy flow's answers for the fee: the balance covers it (the fee goes back until the start is accepted),
    // or it does not (the not-enough-coins alert).
    void BuySuccess(const std::optional<std::string>& result);
    void BuyError(engine::GameObject* sender);
    void DoGetMatchStartInfo();
    void OnMatchStartAnswer(const std::any& request, const std::any& answer, int code);
    void RetryStart(engine::GameObject* = nullptr);
    // Claims CurrentEntity's prize; afterClaim runs after a successful claim instead of refreshing the pages.
    void ShowInputDialog(ClickDelegate afterClaim);
    void OnGetAwardRequestCallback(const std::any& request, const std::any& answer, int code);
    // Whether a claim asks for the player's details first: the profile lacks the true name or the mobile number.
    static bool NeedsClaimForm();

    // The JoinR label: the match id's last two digits and whether a fee was paid ("07_1").
    static std::string JoinLabel(int matchId, bool paid);
    // The text without its colour mark-up ("[00B0F0]Rank[-]" -> "Rank").
    static std::string PlainText(const std::string& text);
    // Whether a swipe from x0 to x1 pages, and which way (-1 previous, +1 next, 0 none).
    static int SwipeDirection(float x0, float x1);

    bool IsStarting() const { return starting; }
    bool IsClaiming() const { return claiming; }
    static void ResetForTests();

    // The hand-over to the car screen, as after an accepted start.
    void ShowCarSelect();

private:
    void ShowCarSelectInvoke();
    void BackInvoke();
    void SetWaiting(bool show, int textId);
    // The user-info form over the list, every field required, sending the claim on its confirmation; false when
    // it cannot be shown.
    bool OpenClaimForm();
    void OnClaimFormClosed(bool confirmed);
    // The server took the claim: the prize is granted and marked, then the after-claim handler or the pages.
    void ClaimAccepted(const ClickDelegate& after);

    engine::Ref<services::CommonController> commonController;
    ClickDelegate delGetAwardBack;
    frontend::SwipePager swipe;
    bool starting = false;
    bool claiming = false;
    bool leaving = false;
};

}  // namespace online
