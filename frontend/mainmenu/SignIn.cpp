/*
 * Builds the daily sign-in dialog and runs one sign-in through it. ShowSignIn turns the stored
 * date and counts into an offer, Create places the dialog, and Init hands the click handlers to
 * the view, which lays out the cards and gives back today's card, if there is one to take. SignIn
 * pays that day's row, stores the result, briefs the push layer and schedules Close. Close runs
 * the opener's callback, starts the fade and removes the dialog when the fade is over. The cycle
 * day is zero-based throughout; one is added just for display.
 */
#include "frontend/mainmenu/SignIn.h"

#include <algorithm>

#include "assets/GameAtlas.h"
#include "assets/MenuSoundSynth.h"
#include "assets/SoundSynth.h"
#include "catalogue/DailyInfo.h"
#include "catalogue/DailyInfoData.h"
#include "catalogue/WealthLevel.h"
#include "catalogue/WealthLevelData.h"
#include "catalogue/WealthManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITweener.h"
#include "frontend/mainmenu/SignInCalendar.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/AudioUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/ComponentConstant.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/SwitchScaleWidget.h"

using namespace ui::style;

namespace frontend {
namespace {

constexpr int DAYS = 7;
constexpr const char* MARK_OPEN = "[FFFF00]";
constexpr const char* MARK_CLOSE = "[-]";

// The day's row of the reward table; a stored day outside the cycle reads as the first day.
DailyInfo* DayRow(int day) {
    auto rows = DailyInfoData::datas();
    if (rows.empty()) return nullptr;
    // With seven rows, both -1 and 7 read row 0. Null therefore comes back just for an empty
    // table, and the callers test for it.
    if (day < 0 || day >= static_cast<int>(rows.size())) day = 0;
    return &rows[static_cast<std::size_t>(day)];
}

// A tier outside the table gives 1, which leaves the shown reward unscaled.
float Multiple(int tier) {
    auto tiers = WealthLevelData::datas();
    if (tier < 0 || tier >= static_cast<int>(tiers.size())) return 1.f;
    return tiers[static_cast<std::size_t>(tier)].multiples;
}

// A tier outside the table gives an empty name, so a caller may ask for tier + 1 without checking
// the range first.
std::string TierName(int tier) {
    auto tiers = WealthLevelData::datas();
    if (tier < 0 || tier >= static_cast<int>(tiers.size())) return "";
    return tiers[static_cast<std::size_t>(tier)].GetWealthName();
}

}  // namespace

// ---- one card -------------------------------------------------------------------------------------------------

engine::Vector3 ItemSignInWidget::CardPosition(int index) {
    // Cards 0 to 2 stand at x -300, 0 and 300; cards 3 to 6 start at 900 - 1340 = -440 and end at
    // 1800 - 1340 = 460.
    if (index < 3) return {300.f * static_cast<float>(index) - 300.f, 170.f, 0.f};
    return {300.f * static_cast<float>(index) - 1340.f, -90.f, 0.f};
}

// Null does not mean that no card was made: a card that is already taken or still to come is
// placed as well, but answers null. The position is set after the parent because it is measured
// inside that parent.
ItemSignInWidget* ItemSignInWidget::Create(engine::GameObject* parent, int index, int signInCount, bool isObtained) {
    const engine::Template* t = engine::Resources::Load(RES_ITEM_SIGNIN);
    if (t == nullptr || parent == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition(CardPosition(index));
    auto* card = o->GetComponent<ItemSignInWidget>();
    return card ? card->ShowItem(index, signInCount, isObtained) : nullptr;
}

// Compares the card's index with the day offered. With signInCount 2 and nothing taken today,
// cards 0 and 1 get the tick, card 2 is highlighted and returned, and cards 3 to 6 stay plain. If
// today is taken, card 2 gets the tick too and no card is returned.
ItemSignInWidget* ItemSignInWidget::ShowItem(int index, int signInCount, bool isObtainedToday) {
    DailyInfo* row = DayRow(index);
    std::string title = Format(i18n::GetString(51), index + 1);
    std::string amount;
    if (row != nullptr) {
        if (auto* img = imgItem.Get()) {
            img->spriteName = row->AwardImg();
            img->gameObject()->SetActive(!row->AwardImg().empty());
        }
        // A row without an icon reads "x 1". Other rows show the count and the tier's multiple
        // side by side, not their product: a count of 100 at a multiple of 2 is written as "100 x
        // 2".
        if (row->AwardImg().empty()) {
            amount = "x 1";
        } else {
            amount = std::to_string(row->AwardCountOrId()) + " x " +
                     FormatNumber(static_cast<double>(Multiple(WealthManager::GetWealthLevel())));
        }
    }
    // Both marks are switched off first, so the branches below need to turn on just the one that
    // applies, and a card to come ends with neither.
    if (auto* g = imgGot.Get()) g->gameObject()->SetActive(false);
    if (auto* s = imgSelected.Get()) s->gameObject()->SetActive(false);
    ItemSignInWidget* answer = nullptr;
    if (index < signInCount || (index == signInCount && isObtainedToday)) {
        if (auto* g = imgGot.Get()) g->gameObject()->SetActive(true);
    } else if (index == signInCount) {
        // The colour marks go around the finished strings, so the whole title and the whole amount
        // are coloured.
        title = MARK_OPEN + title + MARK_CLOSE;
        amount = MARK_OPEN + amount + MARK_CLOSE;
        if (auto* s = imgSelected.Get()) s->gameObject()->SetActive(true);
        answer = this;
    }
    if (auto* l = labelTitle.Get()) l->text = title;
    if (auto* l = labelItem.Get()) l->text = amount;
    return answer;
}

// Moves today's card from highlighted to taken in place, without going through ShowItem again.
void ItemSignInWidget::SetStateGetted() {
    if (auto* s = imgSelected.Get()) s->gameObject()->SetActive(false);
    SetDelegate(nullptr);
    if (auto* g = imgGot.Get()) g->gameObject()->SetActive(true);
}

void ItemSignInWidget::BuildTemplate(engine::GameObject& root) {
    auto* card = root.AddComponent<ItemSignInWidget>();
    card->needAdapt = false;
    card->imgBack = ui::build::Sprite(&root, "Back", SPRITE_PANEL_INNER, {260, 230}, {}, 2, 12);
    // Shares its centre with the 260 x 230 back and is 24 larger each way, so it reaches 12 units
    // beyond the back on every side.
    card->imgSelected = ui::build::Sprite(&root, "Selected", SPRITE_BUTTON_PRIMARY, {284, 254}, {}, 1, BORDER_BUTTON);
    card->labelTitle = ui::build::Label(&root, "LabelTitle", "", FONT_SMALL, {0, 80, 0}, 4, TEXT_SECONDARY);
    auto* icon = ui::build::Sprite(&root, "ImgItem", "IconCoin", {84, 84}, {0, 6, 0}, 4);
    // The sprite name set here is a placeholder; ShowItem replaces it with the row's AwardImg,
    // which is then looked up in this atlas.
    icon->atlas = assets::SharedGameAtlas();
    card->imgItem = icon;
    card->labelItem = ui::build::Label(&root, "LabelItem", "", FONT_SMALL, {0, -72, 0}, 4, GOLD);
    auto* got = ui::build::Sprite(&root, "ImgGot", SPRITE_ICON_CHECK, {96, 96}, {70, -20, 0}, 6, 0.f, SUCCESS);
    card->imgGot = got;
}

// ---- the view -------------------------------------------------------------------------------------------------

void SignInView::Start() {
    RefreshAutoAlertCheckBox();
}

// Hands the view's three delegates to the buttons, so they must be set before this call. It adds
// seven cards and removes none, so call it once per view. The result is null when today's reward
// is already taken.
ItemSignInWidget* SignInView::ShowItemSignIn(int signInCount, bool isObtained) {
    item2SignIn = engine::Ref<ItemSignInWidget>();
    for (int i = 0; i < DAYS; ++i)
        if (auto* card = ItemSignInWidget::Create(panItem.Get(), i, signInCount, isObtained)) item2SignIn = card;
    if (auto* b = btnSignIn.Get()) {
        b->gameObject()->SetActive(!isObtained);
        b->SetDelegate(delSignIn);
    }
    // A day already taken closes without paying again.
    if (auto* b = btnClose.Get()) b->SetDelegate(isObtained ? delClose : delSignIn);
    if (auto* b = btnAutoAlert.Get()) b->SetDelegate(delAutoAlert);

    const int tier = WealthManager::GetWealthLevel();
    if (auto* w = labWealth.Get()) {
        w->text = Format(i18n::GetString(58), TierName(tier), Format("{0:F1}", Multiple(tier)));
    }
    if (auto* next = labWealthNext.Get()) {
        // From tier 9 up there is no next tier to announce, so the current tier's line takes over
        // the place of the hidden one. Tier 8 still shows tier 9 as its next.
        if (tier > 8) {
            if (auto* w = labWealth.Get()) w->transform().SetLocalPosition(next->transform().localPosition());
            next->gameObject()->SetActive(false);
        } else {
            next->gameObject()->SetActive(true);
            next->text = Format(i18n::GetString(59), TierName(tier + 1), Format("{0:F1}", Multiple(tier + 1)));
        }
    }
    return item2SignIn.Get();
}

// Also fills the title and the sign-in button's caption, which the template leaves blank. That is
// why Start calls it, besides AutoAlert after a change of the switch.
void SignInView::RefreshAutoAlertCheckBox() {
    if (auto* c = checkAutoAlert.Get()) c->gameObject()->SetActive(GameSettings::DailyCheckinAutoAlert() == 1);
    if (auto* l = labelTitle.Get()) l->text = i18n::GetString(50);
    if (auto* l = labelGet.Get()) l->text = i18n::GetString(52);
}

// Takes the handlers off both buttons, so taps do nothing while the reward message plays. The back
// key does not pass through them and can still close the dialog early.
void SignInView::UnableBtnSignIn() {
    if (auto* b = btnSignIn.Get()) {
        if (auto* fg = b->imgFG.Get()) fg->gameObject()->SetActive(false);
        b->SetDelegate(nullptr);
        b->Disabled(true);
    }
    if (auto* b = btnClose.Get()) b->SetDelegate(nullptr);
    AudioUtil::PlaySoundEffect(soundObtain);
}

// The fade lasts 0.2 seconds and runs alongside the panel's own exit. SignInController::Close
// waits the same time before removal, so change both together.
void SignInView::MoveOut() {
    if (auto* p = panel.Get()) p->Out();
    auto* fade = engine::TweenAlpha::Begin(gameObject(), 0.2f, 0.f);
    fade->from = 1.f;
    fade->method = engine::UITweener::Method::EaseOut;
}

// ---- the controller -------------------------------------------------------------------------------------------

SignInController* SignInController::ShowSignIn(AbstractController* opener, ClickDelegate delAfterSign) {
    // For example, with day 2 and streak 5 stored yesterday, the offer is day 3 with streak 6.
    // With a date stored today, the dialog still opens, marked as taken. The number of sign-ins
    // left is not looked at here; ShouldOpenSignIn holds that rule.
    const long days = DaysSinceSignIn(GameSettings::SignInDataTime(), SignInClock::Today());
    const SignInOffer offer = OfferFor(days, GameSettings::CountSignIn(), GameSettings::CountSigninContinue());
    return Create(opener, std::move(delAfterSign), offer.day, offer.streak, offer.takenToday);
}

SignInController* SignInController::Create(AbstractController* opener, ClickDelegate delAfterSign, int signInCount,
                                           int signInCountContinue, bool isObtainedToday) {
    const engine::Template* t = engine::Resources::Load(RES_VIEW_SIGN_IN);
    // Looked up before the new dialog is instantiated, so the answer cannot be the dialog itself.
    // The dialog then becomes this panel's sibling and copies its position, scale and rotation.
    engine::GameObject* beside = ComponentConstant::ResolvePanel(nullptr);
    if (t == nullptr) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    if (beside != nullptr) {
        engine::Transform* parent = beside->transform().parent();
        o->transform().SetParent(parent, false);
        o->transform().SetLocalPosition(beside->transform().localPosition());
        o->transform().SetLocalScale(beside->transform().localScale());
        o->transform().SetLocalRotation(beside->transform().localRotation());
    }
    auto* c = o->GetComponent<SignInController>();
    if (c == nullptr) return nullptr;
    // Init comes before PushView, so the dialog is fully wired by the time the back stack holds
    // it. Without an opener it is not pushed here.
    c->Init(std::move(delAfterSign), signInCount, signInCountContinue, isObtainedToday);
    if (opener != nullptr) opener->PushView(c);
    return c;
}

void SignInController::Init(ClickDelegate after, int count, int countContinue, bool isObtainedToday) {
    delAfterSign = std::move(after);
    signInView = GetComponent<SignInView>();
    signInCount = count;
    signInCountContinue = countContinue;
    // Starting as true for a day already taken makes SignIn return at its first check.
    isSignIned = isObtainedToday;
    if (auto* v = signInView.Get()) {
        // These must be set before ShowItemSignIn below, which passes them on to the buttons; set
        // afterwards, they would not reach them.
        v->delSignIn = ui::Weak(this, &SignInController::SignIn);
        v->delAutoAlert = ui::Weak(this, &SignInController::AutoAlert);
        v->delClose = ui::WeakCall(this, [this](engine::GameObject*) { Close(); });
        itemSign = v->ShowItemSignIn(count, isObtainedToday);
    }
}

// A streak of 12 opened from a push gives "012_1"; a streak of 1200 opened otherwise gives
// "999_0".
std::string SignInController::CheckInLabel(int streak, bool fromPush) {
    return Format("{0:D3}", std::min(streak, 999)) + "_" + (fromPush ? "1" : "0");
}

void SignInController::SignIn(engine::GameObject*) {
    // Once per dialog, and never for a day already taken.
    if (isSignIned || IsClosing()) return;
    // Set before anything is paid, so a second call made during the steps below stops at the check
    // above.
    isSignIned = true;
    UMengConstant::CheckFirstCheckin();
    // Lowered before the log line and the push decision further down, which both read the count
    // with this sign-in already taken off.
    GameSettings::SetLoginDayCount(GameSettings::LoginDayCount() - 1);
    if (auto* v = signInView.Get()) v->UnableBtnSignIn();
    if (auto* card = itemSign.Get()) card->SetStateGetted();
    // Must read the row before signInCount moves on below, or the next day's reward would be paid.
    // Obtain's answer sets how long the dialog stays open; without a row nothing is paid and the
    // delay is 0.
    DailyInfo* row = DayRow(signInCount);
    const float delay = row != nullptr ? row->Obtain() : 0.f;
    GameSettings::SetSignInDataTime(FormatSignInDate(SignInClock::Today()));
    // Stores the day just paid, not the next one: OfferFor adds the one when the next sign-in
    // comes a day later.
    GameSettings::SetCountSignIn(signInCount);
    GameSettings::SetCountSigninContinue(signInCountContinue);
    PlatformInterface* platform = PlatformUtil::Instance();
    const bool fromPush = platform != nullptr && platform->Push_LaunchedFromPush();
    UMengConstant::OnEvent(UMengConstant::EVENT_ID_CHECKIN, CheckInLabel(signInCountContinue, fromPush));
    engine::Log("sign-in: day " + std::to_string(signInCount + 1) + ", streak " + std::to_string(signInCountContinue) +
                ", " + std::to_string(GameSettings::LoginDayCount()) + " sign-ins left");
    if (platform != nullptr) {
        platform->Push_Signin();
        // After the last sign-in the count is 0, so no reminder is asked for even with the switch
        // on.
        platform->Push_SetNeedPush(GameSettings::DailyCheckinAutoAlert() == 1 && GameSettings::LoginDayCount() > 0);
    }
    // Moves the member on to tomorrow's day, from 6 back to 0, so the push layer can be told which
    // reward is waiting. The stored day is left alone, and from here on SignInCount() answers the
    // next day.
    signInCount = signInCount + 1 >= DAYS ? 0 : signInCount + 1;
    if (platform != nullptr) {
        if (DailyInfo* next = DayRow(signInCount)) {
            platform->Push_SetSigninCount(next->AwardCountOrId());
            platform->Push_SetSigninType(next->AwardImg() == "IconN2O" ? "n2o" : "coin");
        }
    }
    // Keeps the dialog open while the reward message plays. The maximum turns a negative delay
    // into 0.
    Invoke("Close", std::max(delay, 0.f), [this] { Close(); });
}

// The switch is stored as 1 or -1, and a value other than 1 counts as off. SignIn reads it again
// when it tells the push layer whether to remind.
void SignInController::AutoAlert(engine::GameObject*) {
    GameSettings::SetDailyCheckinAutoAlert(GameSettings::DailyCheckinAutoAlert() == 1 ? -1 : 1);
    if (auto* v = signInView.Get()) v->RefreshAutoAlertCheckBox();
}

void SignInController::Close() {
    if (!BeginClosing()) return;
    // Drops the timed close left by SignIn when the back key gets here first.
    CancelInvoke("Close");
    // Calling a copy keeps the callback intact while it runs, even if the member is changed
    // meanwhile. It runs before the fade starts, not after the removal.
    const ClickDelegate after = delAfterSign;
    ui::Call(after, nullptr);
    if (auto* v = signInView.Get()) v->MoveOut();
    Invoke("Remove", 0.2f, [this] { Remove(); });
}

// Skips SignIn, so on an untaken day the back key closes the dialog without paying and the day
// stays open.
void SignInController::Back(engine::GameObject*) {
    Close();
}

// Puts the view and the controller on the same object, where Create and Init find them with
// GetComponent. Texts that depend on the player or the day stay blank until the dialog is shown.
void SignInController::BuildTemplate(engine::GameObject& root) {
    const ui::dialog::Frame f =
        ui::dialog::Build(root, Constant::TAG_VIEW_SIGN_IN, DEPTH_DIALOG, {1400, 860}, "", true);
    auto* v = root.AddComponent<SignInView>();
    v->soundObtain = assets::GameSounds::Get().Find(assets::SOUND_MENU_OBTAIN);
    v->labelTitle = f.title;
    v->btnClose = f.close;
    if (f.panMain) v->panel = f.panMain->GetComponent<SwitchScaleWidget>();
    v->panItem = ui::build::Child(f.panMain, "PanItem", {0, 10, 0});
    // The wealth lines and the reminder along the bottom.
    ui::build::Sprite(f.panMain, "WealthBack", SPRITE_PANEL_INNER, {1300, 104}, {0, -262, 0}, 2, 12);
    auto* wealth = ui::build::Label(f.panMain, "LabWealth", "", FONT_SMALL, {-620, -240, 0}, 4, GOLD);
    // Anchored at the left edge, so this line and the one below both start at x -620 and grow to
    // the right whatever their length.
    wealth->pivot = {0.f, 0.5f};
    v->labWealth = wealth;
    auto* next = ui::build::Label(f.panMain, "LabWealthNext", "", FONT_CAPTION, {-620, -284, 0}, 4, TEXT_SECONDARY);
    next->pivot = {0.f, 0.5f};
    v->labWealthNext = next;
    auto* alert = ui::dialog::Button(f.panMain, "BtnAutoAlert", SPRITE_BUTTON_MUTED, " ", {440, -262, 0}, {400, 80});
    // Chosen while the template is built, from the language set at that moment, unlike the title
    // and the sign-in caption, which are looked up when the view starts.
    alert->label->text = i18n::CurrentLanguage() == 0 ? "明日提醒我" : "Remind me tomorrow";
    alert->label->fontSize = FONT_CAPTION;
    // Shifted right to make room for the box, which covers x -174 to -126 inside a button that
    // begins at -200.
    alert->label->transform().SetLocalPosition({30, 0, 0});
    ui::build::Sprite(alert->gameObject(), "Box", SPRITE_PANEL_INNER, {48, 48}, {-150, 0, 0}, 6, 8);
    // Lies on the box at the same centre. Just the tick is shown or hidden, so the empty box
    // remains when the reminder is off.
    v->checkAutoAlert =
        ui::build::Sprite(alert->gameObject(), "Tick", SPRITE_ICON_CHECK, {44, 44}, {-150, 0, 0}, 7, 0.f, SUCCESS);
    v->btnAutoAlert = alert;
    v->btnSignIn = ui::dialog::Button(f.panMain, "BtnSignIn", SPRITE_BUTTON_PRIMARY, " ", {0, -368, 0}, {360, 92});
    // The sign-in button's own caption.
    v->labelGet = v->btnSignIn->label;
    root.AddComponent<SignInController>();
}

}  // namespace frontend
