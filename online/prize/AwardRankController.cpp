/*
 * Runs the prize-race screen: it loads the match list, turns its pages, enters a match, claims a
 * prize and opens the detailed ranking. The view reports clicks through delegates set in Awake,
 * while AwardRankManager holds the list and the current entity, which has to be set before a start
 * or a claim. Server answers arrive later through weak references and are dropped when the screen
 * is gone. The starting, claiming and leaving flags keep these flows from overlapping, and the
 * static open flags act once, on the first loaded list.
 */
#include "online/prize/AwardRankController.h"

#include <cmath>
#include <memory>

#include "catalogue/BuyInfo.h"
#include "catalogue/BuyInfoModel.h"
#include "catalogue/CarInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/gui/UIScrollView.h"
#include "frontend/common/CarScreen.h"
#include "online/client/OnlineController.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/AwardRankView.h"
#include "online/prize/ViewAwardRankOnline.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/services/FrontendServices.h"
#include "profile/text/i18n.h"
#include "race/control/RaceStatusItem.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogCommon.h"
#include "ui/dialogs/InputCommon.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/NewTitleBarInfoWidget.h"

namespace online {

namespace {

using Error = OnlineController::Error;

constexpr int TEXT_CLAIM_FORM_TITLE = 215;  // "Pls input the personal info for getting prize."
constexpr int TEXT_CLAIM_FORM_HINT = 216;

// The code an answer stands for: the transfer's code, else the answer's status (none counts as unreadable).
template <class T>
int CodeOf(const std::any& answer, int code, std::shared_ptr<T>* out = nullptr) {
    auto rsp = OnlineController::As<T>(answer);
    // The record is handed out even when the code is an error, so callers check the returned code
    // first. SUCCESS comes back only with a readable record, which lets them use the pointer
    // afterwards.
    if (out) *out = rsp;
    if (code != Error::SUCCESS) return code;
    if (!rsp || !rsp->status) return Error::SERVER_ERROR;
    return *rsp->status;
}

}  // namespace

// "[FFFF00]Rank[-]" becomes "Rank", while "[12]" stays, because only six hex digits or a single
// dash between the brackets count as mark-up.
std::string AwardRankController::PlainText(const std::string& text) {
    // The title bar's buttons have a look of their own: the texts' colour mark-up is left out there.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            const std::size_t close = text.find(']', i);
            if (close != std::string::npos) {
                const std::string inner = text.substr(i + 1, close - i - 1);
                const bool colour =
                    inner.size() == 6 && inner.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
                if (colour || inner == "-") {
                    // The loop's own increment then moves on to the character after the bracket.
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// A screen that is still alive is used again with the new common controller, resumed and made
// visible. Otherwise a new one is built from its template, and null comes back when the template
// is not registered.
AwardRankController* AwardRankController::Create(services::CommonController* common) {
    if (auto* live = instance.Get(); ui::IsAlive(live)) {
        live->Init(common);
        if (auto* v = live->rankView.Get()) v->Resume();
        live->gameObject()->SetActive(true);
        return live;
    }
    const engine::Template* t = engine::Resources::Load(Constant::RES_VIEW_AWARD_RANK);
    if (!t) return nullptr;
    engine::GameObject* uiRoot = engine::GameObject::FindWithTag(Constant::TAG_PANEL_ROOT);
    // Without a panel root in the scene the screen is created with no parent.
    engine::GameObject* o = engine::Instantiate(t, uiRoot ? &uiRoot->transform() : nullptr);
    auto* c = o->GetComponent<AwardRankController>();
    instance = c;
    if (c) c->Init(common);
    return c;
}

void AwardRankController::Init(services::CommonController* common) {
    commonController = common;
    // A reused screen may have been left for the car selection with this flag set; without the
    // reset ShowDetail and Back would ignore every click.
    leaving = false;
    if (common) common->DisableView();
    // The view gets the common controller only if it has already been found, which happens in
    // Awake.
    if (auto* v = rankView.Get()) v->commonController = common;
}

void AwardRankController::Awake() {
    rankView = GetComponent<AwardRankView>();
    if (auto* v = rankView.Get()) {
        // The view keeps these delegates, so they hold this controller weakly and do not call into
        // one that has been destroyed. Start later hands three of them on to the page buttons and
        // the title bar.
        v->delSelectPrev = ui::Weak(this, &AwardRankController::SelectPrev);
        v->delSelectNext = ui::Weak(this, &AwardRankController::SelectNext);
        v->delStart = ui::Weak(this, &AwardRankController::ShowDetail);
        v->delShowRank = ui::Weak(this, &AwardRankController::ShowAwardRank);
        v->delBack = ui::Weak(this, &AwardRankController::Back);
    }
}

void AwardRankController::Start() {
    PushView(this);
    AwardRankView* v = rankView.Get();
    if (!v) return;
    v->FitToScreen();
    if (auto* b = v->imgPrev.Get()) b->SetDelegate(v->delSelectPrev);
    if (auto* b = v->imgNext.Get()) b->SetDelegate(v->delSelectNext);
    if (auto* bar = v->titleBar.Get()) {
        bar->SetNeededController(this, commonController.Get());
        bar->SetStateSingleLine(PlainText(i18n::GetString(194)), v->delShowRank);
    }
    LoadList();
}

// ---- the list -----------------------------------------------------------------------------------------------

void AwardRankController::LoadList() {
    AwardRankView* v = rankView.Get();
    if (!v) return;
    // Back from a prize match's ghost race: its ranking opens again.
    if (RaceStatusStopPB::fromAwardRank) {
        RaceStatusStopPB::fromAwardRank = false;
        AwardRankView::FromAwardRank = true;
    }
    v->SetWatting(true, i18n::GetString(27) + "...");
    // A list that is already loaded is shown at once and can open the ranking again. Only a new
    // request clears FromAwardRank below, so after a reload the ranking does not reopen by itself.
    if (AwardRankManager::IsLoaded) {
        v->Init();
        return;
    }
    AwardRankView::FromAwardRank = false;
    engine::Ref<AwardRankView> ref(v);
    // The request may outlast the screen, so the answer goes to the view only while that is still
    // alive.
    AwardRankManager::Instance().GetAwardRank([ref](const std::any& req, const std::any& rsp, int code) {
        if (auto* view = ref.Get(); ui::IsAlive(view)) view->OnRequestCallback(req, rsp, code);
    });
}

void AwardRankController::OnListLoaded() {
    AwardRankView* v = rankView.Get();
    if (!v) return;
    AwardRankManager& m = AwardRankManager::Instance();
    // The best fitting match is selected first, and a match asked for at start replaces it. An id
    // that is not in the list leaves the first choice in place.
    m.SetCurrentItem(m.GetFitFirstIndex());
    if (openMatchAtStart) {
        for (int i = 0; i < m.GetEntityAwardRankNum(); ++i)
            if (m.GetEntityAwardRank(i)->matchId == openMatchAtStart) m.SetCurrentItem(i);
        openMatchAtStart.reset();
    }
    v->Init();
    // Each start flag is cleared before its action, so loading the list again does not repeat it.
    // All of them come after the view's Init, which needs the selected item.
    if (openRankAtStart) {
        openRankAtStart = false;
        ShowAwardRank();
    }
    if (openClaimAtStart) {
        openClaimAtStart = false;
        // ShowInputDialog works on the current entity and not on the selected list item, so the
        // entity has to be set first.
        AwardRankManager::SetCurrentEntity(m.GetCurrentEntity());
        ShowInputDialog(nullptr);
    }
    if (openSlideAtStart) {
        openSlideAtStart = false;
        if (auto* scroll = v->viewScroll.Get())
            if (auto* drag = scroll->GetComponent<engine::UIScrollView>()) {
                // The drag is pressed and moved left by 0.42 of an item's width but never
                // released, which keeps the carousel between two pages.
                drag->Press(true);
                drag->Drag({-0.42f * static_cast<float>(v->ItemWidth()), 0.f});
            }
    }
}

// ---- paging -------------------------------------------------------------------------------------------------

void AwardRankController::SelectPrev(engine::GameObject*) {
    AwardRankView* v = rankView.Get();
    // Paging needs a loaded list with at least one page; a click during loading does nothing.
    if (!AwardRankManager::IsLoaded || !v || v->PageCount() == 0) return;
    AwardRankManager::Instance().PrewPage();
    v->StartUpdatePageIndex();
}

void AwardRankController::SelectNext(engine::GameObject*) {
    AwardRankView* v = rankView.Get();
    if (!AwardRankManager::IsLoaded || !v || v->PageCount() == 0) return;
    AwardRankManager::Instance().NextPage();
    v->StartUpdatePageIndex();
}

// Uses the same threshold as Update: 100 units scaled by the screen's width ratio, so with a ratio
// of 1.5 the threshold is 150.
int AwardRankController::SwipeDirection(float x0, float x1) {
    return frontend::SwipePager::Direction(x0, x1, Constant::ratioWidth * 100.f);
}

void AwardRankController::Update() {
    AbstractController::Update();
    AwardRankView* v = rankView.Get();
    // While the view may not move, as under the detailed ranking, a swipe in progress is dropped
    // so that it cannot turn a page once movement is allowed again.
    if (!v || !v->IsMoveable()) {
        swipe.Cancel();
        return;
    }
    const int direction = swipe.Update(Constant::ratioWidth * 100.f);
    if (direction < 0) SelectPrev();
    if (direction > 0) SelectNext();
}

// ---- entering a match ---------------------------------------------------------------------------------------

void AwardRankController::SetWaiting(bool show, int textId) {
    // Hiding passes an empty text, so the text id is ignored then and callers give 0.
    if (auto* v = rankView.Get()) v->SetWatting(show, show ? i18n::GetString(textId) + "..." : std::string());
}

void AwardRankController::ShowDetail(engine::GameObject*) {
    // A second click is ignored while a start or a claim is on its way or the screen is being
    // left.
    if (starting || claiming || leaving) return;
    auto match = AwardRankManager::Instance().GetCurrentEntity();
    if (!match) return;
    // The selected match is fixed as the current entity here, since the buy, start and claim steps
    // all read it from there and not from the list position.
    AwardRankManager::SetCurrentEntity(match);
    // A running match is started, directly when it is free and through the buy flow otherwise. A
    // match in its award state goes to the claim, and other states do nothing.
    if (match->state == EntityAwardRank::MATCH_STATE_ING) {
        AwardRankView::FromAwardRank = false;
        if (match->isMatchFree()) {
            DoGetMatchStartInfo();
        } else if (!match->costValue || *match->costValue < 0) {
            // A fee is asked but not named: the match cannot be entered, and never for free.
            OnlineController::ShowErrorMessage(Error::SERVER_ERROR, gameObject(), nullptr, nullptr);
        } else {
            BuyMatchCoin();
        }
    } else if (match->state == EntityAwardRank::MATCH_STATE_AWARD) {
        ShowInputDialog(nullptr);
    }
}

// The callbacks hold the controller weakly because the buy dialog may answer after the screen has
// gone.
void AwardRankController::BuyMatchCoin() {
    auto match = AwardRankManager::CurrentEntity();
    if (!match || !match->costValue) return;
    const int fee = *match->costValue;
    auto info = std::make_shared<BuyInfo>(0, match->matchId.value_or(0), Format(i18n::GetString(234), fee), 1, fee, 6);
    engine::Ref<AwardRankController> ref(this);
    // The buy flow only proves the balance covers the fee: what it takes goes back at once (BuySuccess), and the
    // fee itself is taken when the server has accepted the start.
    BuyInfoModel::Buy(
        info, this,
        [ref](const std::optional<std::string>& result) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->BuySuccess(result);
        },
        [ref](engine::GameObject* sender) {
            if (auto* c = ref.Get(); ui::IsAlive(c)) c->BuyError(sender);
        },
        false);
}

void AwardRankController::BuySuccess(const std::optional<std::string>&) {
    auto match = AwardRankManager::CurrentEntity();
    if (!match || !match->costValue) return;
    const int fee = *match->costValue;
    // With 500 coins and a fee of 200, the buy flow leaves 300, this puts the balance back to 500,
    // and the start is requested. The 200 are taken in OnMatchStartAnswer.
    GameSettings::AddCountCoin(fee);
    if (GameSettings::CountCoin() >= fee) DoGetMatchStartInfo();
}

void AwardRankController::BuyError(engine::GameObject*) {
    OnlineController::ShowErrorMessage(Error::COIN_LACK_ERROR, gameObject(), nullptr, nullptr);
}

void AwardRankController::DoGetMatchStartInfo() {
    // RetryStart comes here without passing ShowDetail, so the flag is tested again to keep two
    // requests from running at once.
    if (starting) return;
    starting = true;
    // The opponents of an earlier start are dropped, so a refused or failed start leaves none
    // behind for the race to use.
    AwardRankManager::CurrentAIInfo.reset();
    SetWaiting(true, 191);
    engine::Ref<AwardRankController> ref(this);
    OnlineController::Create()->GetMatchStartInfo([ref](const std::any& req, const std::any& rsp, int code) {
        if (auto* c = ref.Get(); ui::IsAlive(c)) c->OnMatchStartAnswer(req, rsp, code);
    });
}

void AwardRankController::OnMatchStartAnswer(const std::any&, const std::any& answer, int code) {
    // The flag and the waiting texts are cleared before any check, so every error path below
    // leaves the screen ready for another try.
    starting = false;
    SetWaiting(false, 0);
    if (auto* detail = awardRankView.Get()) detail->ShowWaiting(false, i18n::GetString(27) + "...");
    if (code != Error::SUCCESS) {
        // Only a failed transfer offers a retry. When the server has answered with an error
        // status, the message comes without one.
        OnlineController::ShowErrorMessage(code, gameObject(), ui::Weak(this, &AwardRankController::RetryStart),
                                           nullptr);
        return;
    }
    std::shared_ptr<ResponseAIInfo> rsp;
    const int status = CodeOf<ResponseAIInfo>(answer, code, &rsp);
    if (status != Error::SUCCESS) {
        OnlineController::ShowErrorMessage(status, gameObject(), nullptr, nullptr);
        return;
    }
    auto match = AwardRankManager::CurrentEntity();
    // The race needs opponents and a track the game can build; a start that cannot race costs nothing.
    if (!match || !rsp->HasUsableOpponents() || !match->HasRaceableTrack()) {
        engine::Log("AwardRankController: the match start names no race the game can run");
        OnlineController::ShowErrorMessage(Error::SERVER_ERROR, gameObject(), nullptr, nullptr);
        return;
    }
    const bool paid = !match->isMatchFree();
    // The level is prepared before the fee is taken, so a failure here costs the player nothing.
    if (!AwardRankManager::PrepareMatchLevel()) {
        OnlineController::ShowErrorMessage(Error::SERVER_ERROR, gameObject(), nullptr, nullptr);
        return;
    }
    if (paid) {
        // The fee is taken here, once the server has accepted the start, and the race starts only once it is.
        if (!match->costValue || *match->costValue < 0 || !GameSettings::SubCountCoin(*match->costValue)) {
            OnlineController::ShowErrorMessage(Error::COIN_LACK_ERROR, gameObject(), nullptr, nullptr);
            return;
        }
    }
    // The opponents are published only after the last check has passed and before the scene
    // changes.
    AwardRankManager::CurrentAIInfo = rsp;
    ShowCarSelectInvoke();
    UMengConstant::OnEvent(EVENT_JOIN, JoinLabel(match->matchId.value_or(0), paid));
}

// Repeats only the request and not the buy flow; the fee has not been taken yet and is still
// checked when the start is accepted.
void AwardRankController::RetryStart(engine::GameObject*) {
    DoGetMatchStartInfo();
}

std::string AwardRankController::JoinLabel(int matchId, bool paid) {
    // Only the last two digits of the id are kept: match 1203 gives "03_1" when paid and "03_0"
    // when free, the same labels as match 303.
    return Format("{0:D2}_{1}", matchId % 100, paid ? 1 : 0);
}

void AwardRankController::ShowCarSelect() {
    ShowCarSelectInvoke();
}

void AwardRankController::ShowCarSelectInvoke() {
    awardRankView = nullptr;
    // Blocks further starts and the back key while the scene changes; Init clears it when the
    // screen is used again.
    leaving = true;
    CarInfoManager::ChangeCarById(CarInfoManager::AwardRankFitCarIndex());
    // Both entry values are set before the scene is replaced, so they are in place when the car
    // scene starts.
    frontend::CarController::entry = frontend::CarController::awardrank;
    frontend::CarView::entry = frontend::CarView::normal;
    if (auto* v = rankView.Get()) AudioUtil::PlaySoundEffect(v->soundContinue);
    SceneConstant::ReplaceScene(this, SceneConstant::Award, SceneConstant::Car);
}

// ---- the prize ----------------------------------------------------------------------------------------------

void AwardRankController::ShowInputDialog(ClickDelegate afterClaim) {
    // In spite of its name this may show no dialog: a player whose name and number are known has
    // the claim sent directly. The delegate is kept until the claim ends and then runs only if it
    // was accepted.
    auto match = AwardRankManager::CurrentEntity();
    // A claim on its way, or one already recorded, is not sent again.
    if (claiming || !match || match->GetPrefabValue(EntityAwardRank::writeAwardInfo)) return;
    // Set before the form opens and held until the form closes or the answer arrives, so a second
    // click cannot send another claim.
    claiming = true;
    delGetAwardBack = std::move(afterClaim);
    // A prize is delivered to a true name and a mobile number. A player who has not given both yet gives them
    // in the user-info form, which sends the claim itself; one who has is not asked again.
    if (NeedsClaimForm() && OpenClaimForm()) return;
    SetWaiting(true, 27);
    engine::Ref<AwardRankController> ref(this);
    OnlineController::Create()->UploadGetAwardInfo([ref](const std::any& req, const std::any& rsp, int code) {
        if (auto* c = ref.Get(); ui::IsAlive(c)) c->OnGetAwardRequestCallback(req, rsp, code);
    });
}

bool AwardRankController::NeedsClaimForm() {
    // One missing value is enough to ask for both.
    return GameSettings::RealName().empty() || GameSettings::PhoneNumber().empty();
}

// False means that no form could be created. Otherwise OnClaimFormClosed ends the claim, reached
// through a weak call because the form may close after this controller is gone.
bool AwardRankController::OpenClaimForm() {
    AwardRankView* v = rankView.Get();
    InputCommonController* form = ComponentConstant::CreateInputDialog(
        commonController.Get(), v ? v->panMain.Get() : nullptr, this, i18n::GetString(TEXT_CLAIM_FORM_TITLE),
        i18n::GetString(TEXT_CLAIM_FORM_HINT), GameSettings::HeroName(), GameSettings::RealName(),
        GameSettings::PhoneNumber(), 1, 1, 1, true, ComponentConstant::UPDATE_INFO_TYPE_GET_AWARD,
        ui::WeakCall(this, [this](engine::GameObject*, int, bool confirmed) { OnClaimFormClosed(confirmed); }));
    return form != nullptr;
}

void AwardRankController::OnClaimFormClosed(bool confirmed) {
    claiming = false;
    // The delegate is taken out and the member cleared before it runs, so a callback that begins a
    // new claim does not have its own delegate wiped. Moving alone need not leave the member
    // empty.
    ClickDelegate after = std::move(delGetAwardBack);
    delGetAwardBack = nullptr;
    // Confirmed means the server took the claim; the form showed any failure itself and stayed.
    if (confirmed) ClaimAccepted(after);
}

void AwardRankController::OnGetAwardRequestCallback(const std::any&, const std::any& answer, int code) {
    claiming = false;
    SetWaiting(false, 0);
    ClickDelegate after = std::move(delGetAwardBack);
    delGetAwardBack = nullptr;
    // These two transfer errors get a plain dialog. Other transfer codes, and an error status
    // inside the answer, go through ShowErrorMessage below.
    if (code == Error::NETWORK_ERROR || code == Error::SERVER_ERROR) {
        // A dialog whose buttons only close it: the claim is not repeated from here.
        AwardRankView* v = rankView.Get();
        if (auto* dialog = ComponentConstant::CreateDialog(nullptr, v ? v->panMain.Get() : nullptr, this,
                                                           OnlineController::GetOnlineErrorTitle(code),
                                                           OnlineController::GetOnlineErrorMsg(code), nullptr, nullptr))
            dialog->SetDepth(3);
        return;
    }
    const int status = CodeOf<ResponseQueryBase>(answer, code);
    if (status != Error::SUCCESS) {
        OnlineController::ShowErrorMessage(status, gameObject(), nullptr, nullptr);
        return;
    }
    ClaimAccepted(after);
}

// Both ways of claiming end here, the form and the direct request.
void AwardRankController::ClaimAccepted(const ClickDelegate& after) {
    // The mark is what ShowInputDialog tests, so the same match is not claimed twice.
    if (auto match = AwardRankManager::CurrentEntity()) match->SetPrefabValue(EntityAwardRank::writeAwardInfo, 1);
    // A caller that gave a delegate refreshes its own display; otherwise the start buttons of the
    // list are refreshed here.
    if (after) {
        after(nullptr);
    } else if (auto* v = rankView.Get()) {
        v->RefershAllStartButtonState();
    }
    NewTitleBarInfoWidget::UpdateDataAfterGetReward();
}

// ---- the detailed ranking -----------------------------------------------------------------------------------

void AwardRankController::ShowAwardRank(engine::GameObject*) {
    auto match = AwardRankManager::Instance().GetCurrentEntity();
    // Only one detailed ranking is open at a time.
    if (!match || awardRankView.Get()) return;
    AwardRankManager::SetCurrentEntity(match);
    AwardRankView* v = rankView.Get();
    if (!v) return;
    // Stops the list from following swipes made over the ranking; BackFromRankView allows them
    // again.
    v->SetMoveable(false);
    engine::Ref<AwardRankController> ref(this);
    // The reference is kept so that Back leaves the key to the ranking and a start answer can
    // clear its waiting text.
    awardRankView = ViewAwardRankOnline::Show(this, v->panMain.Get(), AwardRankManager::Instance().CurrentItem(),
                                              [ref](engine::GameObject* sender, bool rebuild) {
                                                  if (auto* c = ref.Get(); ui::IsAlive(c))
                                                      c->BackFromRankView(sender, rebuild);
                                              });
}

void AwardRankController::BackFromRankView(engine::GameObject*, bool rebuild) {
    // Cleared first, since Back ignores the key as long as this is set.
    awardRankView = nullptr;
    AwardRankView* v = rankView.Get();
    if (!v) return;
    // The list is rebuilt only when the ranking asks for it. The buttons are refreshed either way,
    // because a prize may have been claimed in the meantime.
    if (rebuild) v->Init();
    v->SetMoveable(true);
    v->RefershAllStartButtonState();
}

// ---- leaving ------------------------------------------------------------------------------------------------

void AwardRankController::Back(engine::GameObject*) {
    // The detailed ranking takes the back key itself.
    if (awardRankView.Get() || leaving) return;
    leaving = true;
    // The next visit then requests the list anew instead of showing the old one.
    AwardRankManager::IsLoaded = false;
    // The scene changes a tenth of a second later; the leaving flag keeps a second press from
    // queuing another call.
    Invoke("BackInvoke", 0.1f, &AwardRankController::BackInvoke);
}

void AwardRankController::BackInvoke() {
    if (engine::SceneManager::IsRegistered(Constant::SCENE_NAME_MAIN))
        engine::SceneManager::LoadScene(Constant::SCENE_NAME_MAIN);
}

void AwardRankController::ResetForTests() {
    // These values are static and would otherwise carry over from one test to the next.
    instance = nullptr;
    openRankAtStart = false;
    openMatchAtStart.reset();
    openClaimAtStart = false;
    openSlideAtStart = false;
    AwardRankView::FromAwardRank = false;
}

}  // namespace online
