/*
 * Builds and runs the detailed ranking of one match. Build creates the objects and links the data
 * provider, table and waiting box, and OnStart then fills in texts and click handlers. Paging
 * first changes the current match in AwardRankManager, then asks for its standings; each answer
 * ends in AfterRequestCallback, where PlanFor turns the match state and the player's position into
 * a Plan that Apply puts on screen. A replay press takes a separate path: the row is remembered,
 * its recording is downloaded, and a ghost race starts from it. The waiting box covers that path
 * until it fails or the race takes over.
 */
#include "online/prize/TabMatch.h"

#include <algorithm>
#include <cmath>

#include "assets/GameAtlas.h"
#include "assets/UiAtlas.h"
#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfo.h"
#include "catalogue/CarInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIScrollBar.h"
#include "engine/gui/UISprite.h"
#include "online/client/OnlineController.h"
#include "online/client/OnlineSettings.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/MatchDataProvider.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/Utils.h"
#include "profile/Waiting.h"
#include "profile/text/i18n.h"
#include "race/replay/RaceGhostManager.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/ImageButtonWidget.h"
#include "ui/widgets/LabelButtonWidget.h"
#include "ui/widgets/TableWidget.h"

using namespace ui::style;

namespace online {

namespace {

using Error = OnlineController::Error;

constexpr float SPINNER_RATE = -180.f;  // degrees a second: the waiting spinner turns clockwise

// The text label is looked up as the child named "Label". If there is none, both the widget's
// label and the caller's reference stay unset, which is why OnStart checks each label before
// writing to it.
LabelButtonWidget* MakeButton(engine::GameObject* parent, const std::string& name, const char* sprite,
                              engine::Vector3 at, engine::Ref<engine::UILabel>* label) {
    engine::GameObject* o = ui::build::Button(parent, name, sprite, " ", at, 6, {420, 88}, FONT_SMALL);
    auto* b = o->AddComponent<LabelButtonWidget>();
    b->needAdapt = false;  // the detailed ranking scales as one
    if (auto* l = o->transform().Find("Label")) {
        b->label = l->gameObject()->GetComponent<engine::UILabel>();
        if (label) *label = b->label;
    }
    return b;
}

// Accepts null, so callers can pass the result of Ref::Get() directly.
void SetShown(const engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// ---- the rules ----------------------------------------------------------------------------------------------

TabMatch::Plan TabMatch::PlanFor(std::optional<int> state, int p, bool hasAward, bool claimed) {
    // Everything starts switched off and each case turns on only what it needs. A missing or
    // unknown state therefore gives the empty plan, and applying that hides all buttons, the own
    // row and the tip.
    Plan plan;
    if (!state) return plan;
    // Position 0 is the first place and counts as ranked; only the negative values -1 and -2 mean
    // there is no place to show.
    const bool ranked = p >= 0;
    switch (*state) {
        case EntityAwardRank::MATCH_STATE_UNBEGIN:
            plan.tip = true;
            plan.tipText = 204;
            break;
        case EntityAwardRank::MATCH_STATE_ING:
            if (ranked) {
                plan.btnStart = plan.ownRow = true;
            } else {
                // Without a rank the player gets the race button and a tip together. For example,
                // p = -2 gives btnNew with text 205, and p = -1 gives btnNew with text 211.
                plan.btnNew = plan.tip = true;
                plan.tipText = p == -2 ? 205 : 211;
            }
            break;
        case EntityAwardRank::MATCH_STATE_REVIEW:
            if (ranked) {
                plan.ownRow = true;
            } else {
                plan.tip = true;
                plan.tipText = p == -2 ? 205 : 206;
            }
            break;
        case EntityAwardRank::MATCH_STATE_AWARD:
            if (ranked) {
                plan.ownRow = plan.btnAward = true;
                // The button is live only for a prize not yet claimed: hasAward with claimed false
                // gives text 208, enabled. Once claimed it shows 207, and a ranked player without
                // a prize sees 209, both disabled.
                if (hasAward && !claimed) {
                    plan.awardText = 208;
                    plan.awardEnabled = true;
                } else {
                    plan.awardText = hasAward ? 207 : 209;
                }
            } else {
                plan.tip = true;
                plan.tipText = p == -2 ? 205 : 211;
            }
            break;
        default:
            break;
    }
    return plan;
}

TabMatch::Plan TabMatch::FailedPlan() {
    return {};
}

std::vector<int> TabMatch::HeaderStrings() {
    // One id for each of the COLUMNS columns, in the order RowTexts fills them; the last one heads
    // the replay column.
    return {295, 296, 297, 307, 308, 309, 310, 43};
}

std::vector<std::string> TabMatch::RowTexts(int row, const EntityAwardRankItem& item) {
    auto number = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string(); };
    // All cells exist as empty strings from the start, so a value that is absent just leaves its
    // cell blank and t[7], the replay column, is never written. Ranks count from 1 (row 0 shows
    // "1"), and a matchTime of 6543 is handed to the time formatter as 65.43.
    std::vector<std::string> t(COLUMNS);
    t[0] = std::to_string(row + 1);
    t[1] = item.userName.value_or("");
    if (item.skillPoint) t[2] = ArchiveInfoManager::GetArchivementBySkillPoint(*item.skillPoint).ArchiveName();
    // A run without a time (the stored -1 s of a match never raced) shows none.
    if (item.matchTime && *item.matchTime >= 0)
        t[3] = Utils::ConvertTime2String(static_cast<float>(*item.matchTime) / 100.f);
    if (item.carId)
        if (CarInfo* car = CarInfoManager::GetCarInfoByGID(*item.carId)) t[4] = car->CarName();
    t[5] = number(item.n2oCount);
    t[6] = number(item.crashCount);
    return t;
}

// ---- the answer ---------------------------------------------------------------------------------------------

MatchDataProvider* TabMatch::Provider() const {
    // The tab's source is always the match ranking's (set in Build).
    return static_cast<MatchDataProvider*>(dataProvider.Get());
}

std::shared_ptr<ResponseAwarkRankQuery> TabMatch::Response() const {
    MatchDataProvider* p = Provider();
    return p ? p->GetResponse() : nullptr;
}

std::shared_ptr<EntityAwardRankItem> TabMatch::RowItem(int row) const {
    MatchDataProvider* p = Provider();
    return p ? p->Item(row) : nullptr;
}

bool TabMatch::NeedClick(int row) const {
    MatchDataProvider* p = Provider();
    return p && p->NeedClick(row);
}

int TabMatch::MyPosition() const {
    MatchDataProvider* p = Provider();
    // Without a provider the position reads as -1, the same as no result, so PlanFor takes its
    // unranked branches.
    return p ? p->MyPosition() : -1;
}

// ---- life ---------------------------------------------------------------------------------------------------

void TabMatch::OnStart() {
    if (auto* l = labelNewGame.Get()) l->text = i18n::GetString(323);
    if (auto* l = labelBetterGame.Get()) l->text = i18n::GetString(322);
    if (auto* l = labAwardGame.Get()) l->text = i18n::GetString(208);
    // The own row stands under the table from the start; each answer then shows or hides it by the match's state.
    if (auto* anchor = ownRowAnchor.Get()) {
        anchor->SetActive(true);
        if (TableWidget* table = tableWidget.Get())
            if (TableRow* row = table->CreateRow(&anchor->transform())) {
                row->needScale = false;
                // Kept only when the table could make the row; AfterRequestCallback checks the
                // reference before it fills the row.
                rowSelf = row;
            }
    }
    // A replay button shows the waiting box (the source's DelClick), then the download follows.
    if (MatchDataProvider* provider = Provider()) provider->SetClick(ui::Weak(this, &TabMatch::OnClick));
    // The delegate is read when the button is pressed, not here, so the owning view may set
    // delStartGame after this method has run. Both race buttons share this one action, and the
    // prize button works the same way with delGetAward.
    auto start = [this](engine::GameObject* sender) { ui::Call(delStartGame, sender); };
    if (auto* b = btnNew.Get()) b->SetDelegate(ui::WeakCall(this, start));
    if (auto* b = btnStart.Get()) b->SetDelegate(ui::WeakCall(this, start));
    if (auto* b = btnAward.Get())
        b->SetDelegate(ui::WeakCall(this, [this](engine::GameObject* sender) { ui::Call(delGetAward, sender); }));
    if (auto* b = btnLeft.Get()) b->SetDelegate(ui::Weak(this, &TabMatch::OnMatchLeft));
    if (auto* b = btnRight.Get()) b->SetDelegate(ui::Weak(this, &TabMatch::OnMatchRight));
    // No match state is known before the first answer, so no button may be offered yet. Apply
    // shows the right one later.
    SetShown(btnNew.Get(), false);
    SetShown(btnStart.Get(), false);
    SetShown(btnAward.Get(), false);
    InitLevelButtons();
}

// Refreshes the title and arrows from AwardRankManager. It must run after the current match has
// changed, as both paging methods do.
void TabMatch::InitLevelButtons() {
    AwardRankManager& m = AwardRankManager::Instance();
    auto match = AwardRankManager::CurrentEntity();
    if (auto* l = btnMatchTitle.Get()) l->text = match && match->name ? *match->name : std::string();
    const int n = m.GetEntityAwardRankNum();
    const int current = m.CurrentItem();
    // From WRAP_FROM matches on, both arrows show at every position. Below that, an arrow
    // disappears at its end of the list: with n = 2 and current = 0 the left one is hidden, while
    // the right one shows because 0 < 1.
    const bool wraps = n >= AwardRankManager::WRAP_FROM;
    SetShown(btnLeft.Get(), wraps || current > 0);
    SetShown(btnRight.Get(), wraps || current < n - 1);
}

void TabMatch::RequestDatas(std::optional<int> offset, std::optional<int> first) {
    // A missing offset means the top of the ranking, and it overrides any `first` passed along
    // with it. Paging through matches relies on this, since an offset of the previous match means
    // nothing in the next one.
    if (!offset) {
        offset = 0;
        first = 0;
    }
    TabContent::RequestDatas(offset, first);
}

void TabMatch::InvalidateData() {
    // The avatar and name come from the local profile and may have changed since the last answer.
    // The record does not exist until GetSelfInfo has run once, hence the check.
    if (recordSelf) {
        recordSelf->userIcon = GameSettings::AvatarIndex();
        recordSelf->userName = GameSettings::HeroName();
    }
    TabContent::InvalidateData();
}

void TabMatch::Apply(const Plan& plan) {
    SetShown(btnStart.Get(), plan.btnStart);
    SetShown(btnNew.Get(), plan.btnNew);
    // RefershStartButton both shows the button and sets its look, so only the hidden case needs
    // handling here.
    if (plan.btnAward)
        RefershStartButton(i18n::GetString(plan.awardText), plan.awardEnabled);
    else
        SetShown(btnAward.Get(), false);
    if (auto* o = ownRowAnchor.Get()) o->SetActive(plan.ownRow);
    if (auto* l = labelTip.Get()) {
        l->gameObject()->SetActive(plan.tip);
        // A tipText of 0 leaves the old wording in the label, which does no harm because no case
        // of PlanFor shows a tip without giving it a text.
        if (plan.tipText) l->text = i18n::GetString(plan.tipText);
    }
}

void TabMatch::ReferTabelButon() {
    TableWidget* t = tableWidget.Get();
    // The loop covers all pageSize rows, not just those the answer filled, so a short last page
    // also has the buttons of its unused rows decided anew.
    if (!t) return;
    // Exactly the rows with a recording show their replay button.
    for (int row = 0; row < t->pageSize; ++row)
        for (int column = 0; column < COLUMNS; ++column) t->RefershTableButton(row, column, NeedClick(row));
}

void TabMatch::AfterRequestCallback(int code) {
    // A failed answer says nothing about the state, so racing is withdrawn and the own row hidden,
    // while the prize button and tip keep what the last good answer gave them.
    if (code != Error::SUCCESS) {
        SetShown(btnStart.Get(), false);
        SetShown(btnNew.Get(), false);
        if (auto* o = ownRowAnchor.Get()) o->SetActive(false);
        return;
    }
    // This has to come first: it creates recordSelf on the first answer, and the own row below
    // dereferences it without a check.
    GetSelfInfo();
    ReferTabelButon();
    // Without a current match there is no state: everything but the tip's text goes away.
    auto match = AwardRankManager::CurrentEntity();
    const Plan plan = match ? PlanFor(match->state, MyPosition(), match->isUserHasAward(),
                                      match->GetPrefabValue(EntityAwardRank::writeAwardInfo))
                            : PlanFor(std::nullopt, MyPosition(), false, false);
    // The own row is filled only where it shows the player's place; hidden, it keeps what it showed.
    if (TableRow* row = rowSelf.Get(); row && plan.ownRow && Provider()) {
        MatchDataProvider* p = Provider();
        // The provider serves the table's rows too, so the highlight colour is set just for this
        // one call and reset right after it. Left in place, it would carry over to rows filled
        // later.
        p->hiliColor = TableSource::COLOR_SELF;
        row->SetRowData(p->SetRowData(MyPosition(), *recordSelf));
        p->hiliColor.reset();
        // The own row never offers a replay.
        for (auto& cell : row->mCells)
            if (cell && cell->isButton)
                if (auto* o = cell->obj.Get()) o->SetActive(false);
    }
    // Applied last, so the own row already holds the new values when its anchor is shown.
    Apply(plan);
}

void TabMatch::GetSelfInfo() {
    // One record is reused for all answers and overwritten in full below, so nothing of the
    // previously shown match remains in it.
    if (!recordSelf) recordSelf = std::make_shared<EntityAwardRankItem>();
    auto match = AwardRankManager::CurrentEntity();
    // The local results are looked up by match id; 0 is used when there is no current match or it
    // has no id. The values come from the player's own stored data, while the rank shown beside
    // them comes from the server's answer.
    const int id = match && match->matchId ? *match->matchId : 0;
    recordSelf->carId = EntityAwardRank::GetUserCarGid(id);
    recordSelf->crashCount = EntityAwardRank::GetUserCrashCount(id);
    recordSelf->matchTime = OnlineController::MatchTime(EntityAwardRank::GetUserRecode(id));
    recordSelf->n2oCount = EntityAwardRank::GetUserN2oCount(id);
    // The own result carries no recording, in line with the replay button being hidden on that
    // row.
    recordSelf->replayFile.reset();
    recordSelf->replaySize = 0;
    recordSelf->skillPoint = ArchiveInfoManager::SkillPoint();
    recordSelf->userIcon = GameSettings::AvatarIndex();
    recordSelf->userId = OnlineSettings::UserID();
    recordSelf->userName = GameSettings::HeroName();
}

// ---- paging through the matches -----------------------------------------------------------------------------

void TabMatch::OnMatchLeft(engine::GameObject*) {
    // The order matters: the manager moves first, then the match it now points to becomes the
    // current entity, which InitLevelButtons reads for the title and AfterRequestCallback for the
    // state. The request comes last and, without an offset, starts the new match at its top.
    AwardRankManager& m = AwardRankManager::Instance();
    m.PrewPage();
    AwardRankManager::SetCurrentEntity(m.GetCurrentEntity());
    InitLevelButtons();
    RequestDatas(std::nullopt, std::nullopt);
}

void TabMatch::OnMatchRight(engine::GameObject*) {
    // The same sequence as OnMatchLeft, in the other direction.
    AwardRankManager& m = AwardRankManager::Instance();
    m.NextPage();
    AwardRankManager::SetCurrentEntity(m.GetCurrentEntity());
    InitLevelButtons();
    RequestDatas(std::nullopt, std::nullopt);
}

// ---- the replay ---------------------------------------------------------------------------------------------

void TabMatch::OnClickRow(int row) {
    // The row is kept in a field because GetReplayFile also serves as the retry action of the
    // error message, and a click handler has no way to receive a row.
    selectRowForFile = row;
    GetReplayFile();
}

void TabMatch::OnClick(engine::GameObject* cell) {
    // The pressed cell is a child of its row, and the row object's name is the page row, so a
    // parent named "3" selects row 3. A missing parent or a name that is not a number becomes -1,
    // which names no page row.
    engine::Transform* parent = cell ? cell->transform().parent() : nullptr;
    const auto row = parent ? OnlineController::ParseDigits(parent->gameObject()->name) : std::nullopt;
    OnClickRow(row.value_or(-1));
}

void TabMatch::GetReplayFile(engine::GameObject*) {
    // Shown here as well as by the provider's click, because a retry comes straight to this
    // method. Every way out that does not lead to a race has to hide the box again.
    ShowWaiting(true);
    // The row comes from a button of the page shown; a retry reads it again after later answers, so it is checked
    // against the list held now.
    auto item = RowItem(selectRowForFile);
    if (!item || !item->replayFile || item->replayFile->empty()) {
        engine::Log("TabMatch: row " + std::to_string(selectRowForFile) + " has no recording to download");
        ShowWaiting(false);
        // No retry action is passed: trying again would look at the same row and find no recording
        // there.
        OnlineController::ShowErrorMessage(Error::SERVER_ERROR, gameObject(), nullptr, nullptr);
        return;
    }
    // The download can outlast the tab. The callback holds a Ref instead of `this` and drops the
    // answer if the tab has gone by then.
    engine::Ref<TabMatch> ref(this);
    OnlineController::Create()->GetReplayFile(*item->replayFile, item->replaySize,
                                              [ref](const std::any& req, const std::any& rsp, int code) {
                                                  if (auto* t = ref.Get(); ui::IsAlive(t))
                                                      t->OnRequestCallback(req, rsp, code);
                                              });
}

void TabMatch::OnRequestCallback(const std::any&, const std::any&, int code) {
    if (code == Error::SUCCESS) {
        auto match = AwardRankManager::CurrentEntity();
        const int id = match && match->matchId ? *match->matchId : 0;
        // The waiting box stays while the ghost race loads; a recording the race cannot be built from ends it
        // with an alert instead of leaving the box up for good.
        const auto started = RaceGhostManager::StartGhostsGame(id);
        if (started == GhostGameSetup::READY) return;
        engine::Log("TabMatch: the downloaded recording does not start a ghost race (" + std::to_string(started) + ")");
        ShowWaiting(false);
        OnlineController::ShowErrorMessage(Error::SERVER_ERROR, gameObject(), nullptr, nullptr);
        return;
    }
    ShowWaiting(false);
    // A failed transfer, unlike a missing recording, can be tried again: the retry runs
    // GetReplayFile with selectRowForFile unchanged.
    OnlineController::ShowErrorMessage(code, gameObject(), ui::Weak(this, &TabMatch::GetReplayFile), nullptr);
}

// ---- buttons and the waiting box ----------------------------------------------------------------------------

void TabMatch::RefershStartButton(const std::string& text, bool enabled) {
    // Sets visibility, text, background, text colour and input state together, so they cannot
    // disagree. Apply uses it after each successful answer, and the view calls it directly once a
    // claim has gone through its dialog.
    LabelButtonWidget* b = btnAward.Get();
    if (!b) return;
    b->gameObject()->SetActive(true);
    b->SetLabel(text);
    b->SetBGImg(enabled ? SPRITE_BUTTON_PRIMARY : SPRITE_BUTTON_MUTED);
    if (enabled) {
        b->Enabled(true);
        b->SetLabelColor(TEXT);
        b->SetDelegate(ui::WeakCall(this, [this](engine::GameObject* sender) { ui::Call(delGetAward, sender); }));
    } else {
        b->Disabled(false);
        b->SetLabelColor(engine::Color(0.5f, 0.5f, 0.5f, 1.f));
    }
}

void TabMatch::ShowWaiting(bool show) {
    // Success of a replay download deliberately does not pass through here; the box closes on the
    // failing paths.
    if (auto* p = panWaiting.Get()) p->SetActive(show);
}

bool TabMatch::IsWaiting() const {
    auto* p = panWaiting.Get();
    return p && p->activeSelf();
}

TabMatch* TabMatch::Build(engine::GameObject* body) {
    auto* tab = body->AddComponent<TabMatch>();
    tab->needAdapt = false;
    ui::build::Frame(body, "Frame", {1760, 760}, 1, {0, 20, 0});
    tab->btnMatchTitle = ui::build::Label(body, "BtnMatchTitle", "", FONT_TITLE, {0, 356, 0}, 4, GOLD);
    tab->btnMatchTitle->supportEncoding = false;
    engine::GameObject* left =
        ui::build::Button(body, "BtnLeft", SPRITE_BUTTON_SECONDARY, "<", {-560, 356, 0}, 6, {90, 70}, FONT_TITLE);
    tab->btnLeft = left->AddComponent<ImageButtonWidget>();
    tab->btnLeft->needAdapt = false;
    engine::GameObject* right =
        ui::build::Button(body, "BtnRight", SPRITE_BUTTON_SECONDARY, ">", {560, 356, 0}, 6, {90, 70}, FONT_TITLE);
    tab->btnRight = right->AddComponent<ImageButtonWidget>();
    tab->btnRight->needAdapt = false;
    constexpr int ROW_HEIGHT = 80;
    constexpr int VISIBLE_ROWS = 5;
    constexpr float TABLE_TOP = 270.f;
    constexpr float TABLE_WIDTH = 1660.f;
    auto* table =
        TableWidget::Build(body, "Table", {0, TABLE_TOP, 0}, static_cast<int>(TABLE_WIDTH), 60, ROW_HEIGHT, 5);
    table->needAdapt = false;
    tab->tableWidget = table;
    // The table scales its rows with the screen's ratio; the visible area holds a whole number of them, so no part
    // of a row peeks out below.
    const int row = std::max(1, static_cast<int>(static_cast<float>(ROW_HEIGHT) * Constant::ratioChanged));
    // Integer division drops the part row. With ratioChanged 1 a row is 80 high and 400 / 80 * 80
    // = 400 is visible; with 1.5 a row is 120 high, 400 / 120 gives 3, and 360 is visible. The
    // lower bound of 1 on the row height keeps this from dividing by zero.
    const float visible = static_cast<float>((VISIBLE_ROWS * ROW_HEIGHT / row) * row);
    ui::build::Sprite(body, "Well", SPRITE_PANEL_INNER, {TABLE_WIDTH + 12.f, visible + 8.f},
                      {0, TABLE_TOP - visible / 2.f, 0}, 2, 12);
    auto* provider = body->AddComponent<MatchDataProvider>();
    // A page has 8 rows while only 5 fit at ratioChanged 1, so there is something to scroll within
    // a single page.
    provider->pageSize = PAGE_SIZE;
    provider->rowLayouts = MatchDataProvider::Layouts();
    // Taken from the layouts just assigned, so the column count cannot drift from them.
    provider->columns = static_cast<int>(provider->rowLayouts.size());
    provider->atlasAvatar = assets::SharedGameAtlas();
    provider->atlasIcons = assets::SharedUiAtlas();
    provider->atlasMatch = assets::SharedGameAtlas();
    tab->dataProvider = provider;
    // The own row hangs one template row below the visible rows (the table's height is the distance less a row).
    engine::GameObject* own = ui::build::Child(body, "OwnRow", {0, TABLE_TOP - visible - ROW_HEIGHT, 0});
    // With ratioChanged 1 the anchor sits at y = 270 - 400 - 80 = -210.
    tab->ownRowAnchor = own;
    tab->self = &own->transform();
    ui::build::Sprite(own, "Bg", SPRITE_PANEL_HEADER, {TABLE_WIDTH + 12.f, row + 4.f}, {}, 1, 14);
    ui::build::Panel(own, 6);
    // The tip uses the same height as the own row. That works because PlanFor never turns on both:
    // ranked players get the row, the others the tip.
    tab->labelTip = ui::build::Label(body, "LabelTip", "", FONT_BODY, {0, own->transform().localPosition().y, 0}, 4,
                                     TEXT_SECONDARY);

    // The scroll bar beside the table.
    engine::GameObject* scroll =
        ui::build::Child(body, "ScrollBar", {TABLE_WIDTH / 2 + 26.f, TABLE_TOP - visible / 2.f, 0});
    auto* track = ui::build::Sprite(scroll, "Track", SPRITE_PROGRESS_BG, {14, visible}, {}, 3, 7);
    auto* thumb = ui::build::Sprite(scroll, "Thumb", SPRITE_PROGRESS_FG, {14, 40}, {}, 4, 7);
    auto* scrollBar = scroll->AddComponent<engine::UIScrollBar>();
    scrollBar->direction = engine::UIScrollBar::Direction::Vertical;
    // The track is as tall as the visible rows and centred on them, so the bar lines up with the
    // table at any ratio.
    scrollBar->background = track;
    scrollBar->foreground = thumb;
    tab->scrollBar = scrollBar;

    // The bottom bar: the way back to the top of the ranking.
    engine::GameObject* bottom = ui::build::Child(body, "BottomBar", {-300, -300, 0});
    auto* strip = ui::build::Sprite(bottom, "Strip", SPRITE_PANEL_INNER, {1000, 64}, {}, 2, 12);
    // The collider takes the strip's size, making the whole bar clickable and not only its label.
    bottom->AddComponent<engine::UICollider>()->size = {strip->width, strip->height};
    tab->labelShowSelf = ui::build::Label(bottom, "Label", "", FONT_SMALL, {0, 2, 0}, 3);
    tab->tabButtom = bottom;
    // The listener belongs to the bar object, so it refers to the tab weakly and ignores a click
    // once the tab is no longer alive.
    engine::Ref<TabMatch> ref(tab);
    engine::UIEventListener::Get(bottom)->onClick = [ref](engine::GameObject*) {
        if (TabMatch* t = ref.Get(); ui::IsAlive(t)) t->OnBottomBarClicked();
    };

    // All three buttons share one position, since a Plan shows at most one of them. A new state
    // that needs two at once would have to move one.
    tab->btnNew = MakeButton(body, "BtnNew", SPRITE_BUTTON_PRIMARY, {640, -420, 0}, &tab->labelNewGame);
    tab->btnStart = MakeButton(body, "BtnStart", SPRITE_BUTTON_PRIMARY, {640, -420, 0}, &tab->labelBetterGame);
    tab->btnAward = MakeButton(body, "BtnAward", SPRITE_BUTTON_PRIMARY, {640, -420, 0}, &tab->labAwardGame);
    engine::GameObject* waiting = ui::build::PanelChild(body, "PanWaiting", 9);
    tab->panWaiting = waiting;
    // The provider and the tab hold the same box: the provider opens it at the moment of the
    // click, and the tab closes it when the replay fails.
    provider->waitingBox = waiting;
    ui::build::Dim(waiting, 0);
    ui::build::Frame(waiting, "Frame", {700, 200}, 1);
    auto* spinner = ui::build::Sprite(waiting, "Spinner", SPRITE_SPINNER, {72, 72}, {-250, 0, 0}, 2);
    spinner->gameObject()->AddComponent<Waiting>()->rate = SPINNER_RATE;
    tab->labelWaiting = ui::build::Label(waiting, "Label", i18n::GetString(27) + "...", FONT_BODY, {40, 0, 0}, 2);
    // Starts hidden, after all its children have been added; ShowWaiting brings it up.
    waiting->SetActive(false);
    return tab;
}

}  // namespace online
