/*
 * Builds and fills one page of the prize carousel, and refreshes the view's dots as the page nears
 * the centre. The static rule functions turn a match and its entries into texts, flags and text
 * ids, which the page's methods then put on labels, sprites and buttons. Create lays the widgets
 * out empty, Init stores the owners and fetches the match by index, and ShowInfo fills the page
 * in, so those steps must keep that order. The index ties the page to the manager, where
 * OnFinished makes it the current item. A click on the start button leaves through delStart.
 */
#include "online/prize/ItemAwardRankWidget.h"

#include <algorithm>
#include <cmath>

#include "catalogue/ArchiveInfo.h"
#include "catalogue/ArchiveInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"
#include "frontend/common/TrackPicture.h"
#include "online/prize/AwardRankController.h"
#include "online/prize/AwardRankManager.h"
#include "online/prize/AwardRankView.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"
#include "profile/services/FrontendServices.h"
#include "profile/text/i18n.h"
#include "racepresentation/hud/RaceHud.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/widgets/LabelButtonWidget.h"

using namespace ui::style;

namespace online {

namespace {

// The x of the two columns' centres on the card. A row is 740 wide, so the right column runs from
// 30 to 770 and stays clear of the divider at 0.
constexpr float LEFT_X = -400.f;
constexpr float RIGHT_X = 400.f;
constexpr float ROW_W = 740.f;
constexpr float ROW_H = 104.f;
// The centre of the top row. Create and RefreshAwardRankList both step down from here by ROW_H +
// 14 = 118 a row, so a change of the spacing has to be made in both.
constexpr float ROW_TOP = 200.f;
constexpr float TRACK_PIC_Y = 80.f;

// A value of 0 counts as missing, the same as an absent one; used for places and times.
bool Has(const std::optional<int>& v) {
    return v && *v != 0;
}

// Labels that show what the server sent draw it as typed: a name with brackets cannot restyle the page.
void Plain(engine::UILabel* label) {
    if (label) label->supportEncoding = false;
}

engine::UILabel* LeftLabel(engine::GameObject* parent, const std::string& name, int size, engine::Vector3 at, int depth,
                           engine::Color color = TEXT) {
    auto* l = ui::build::Label(parent, name, "", size, at, depth, color);
    // With the pivot on the left edge, the given x is where the text starts, and a longer text
    // grows to the right only.
    l->pivot = {0.f, 0.5f};
    return l;
}

// Widths of the cells whose text comes from the server: the match title over the left column, and a row's name
// (from its left edge to the time) and prize (around its centre, to the row's edge).
constexpr float TITLE_CELL_W = 720.f;
// The name starts at -370 + 100 = -270, so 250 units end it at -20, before the time centred on 70.
constexpr float NAME_CELL_W = 250.f;
// Centred on 250, the prize covers 155 to 345, inside the row's right edge at 370.
constexpr float PRIZE_CELL_W = 190.f;

// Sets the label's text cut to one line of `width`: a text that does not fit loses its end to "...".
void SetCut(engine::UILabel* label, const std::string& text, float width) {
    if (!label) return;
    // A fixed width with a free height makes a long text wrap, and with no line limit lineCount
    // tells whether it needs more than one line. A text that fits returns early and keeps these
    // settings.
    label->overflow = engine::UILabel::Overflow::ResizeHeight;
    label->width = width;
    label->maxLineCount = 0;
    label->text = text;
    if (text.empty() || label->lineCount() <= 1) return;
    // The longest start of the text, whole characters, that fits on one line with the dots.
    std::vector<std::size_t> ends;
    // Collects the byte offsets where a UTF-8 character ends; bytes of the form 10xxxxxx continue
    // one and are no place to cut. "aéb" is four bytes and gives 1, 3 and 4.
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
    std::size_t lo = 0, hi = ends.size();  // ends[lo - 1] fits (none when lo is 0), ends[hi] does not
    while (lo < hi) {
        // Rounding up keeps mid above lo, so the loop always advances and ends[mid - 1] exists.
        // With ten characters of which six fit, mid goes 5, 8, 6, 7 and lo ends at 6.
        const std::size_t mid = (lo + hi + 1) / 2;
        label->text = text.substr(0, ends[mid - 1]) + "...";
        if (label->lineCount() <= 1) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    // When not even one character fits beside the dots, lo is 0 and the label shows the dots
    // alone. Trailing spaces go so that the dots follow a letter directly.
    std::string cut = lo ? text.substr(0, ends[lo - 1]) : std::string();
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    label->text = cut + "...";
    // The limit comes only after the search, which needs lineCount to report more than one line.
    label->maxLineCount = 1;
}

}  // namespace

// ---- the rules ----------------------------------------------------------------------------------------------

int ItemAwardRankWidget::AwardRowEntry(int row, int n, int rows) {
    // Maps a row of the card to an entry of the list, or -1 for a row to hide. The last row is
    // kept for the list's closing entry: with 4 rows and 2 entries, row 0 shows entry 0, rows 1
    // and 2 are hidden and row 3 shows entry 1. It counts on SortAwardList having put the player's
    // entry at the end.
    if (n <= 0 || rows <= 0 || row < 0 || row >= rows) return -1;
    if (row == rows - 1) return n > rows - 1 ? rows - 1 : n - 1;
    return row < n - 1 ? row : -1;
}

ItemAwardRankWidget::RowTexts ItemAwardRankWidget::AwardRowTexts(const EntityAwardRankResult& e,
                                                                 std::optional<int> state) {
    RowTexts t;
    // An absent state becomes -1, which matches none of the states tested below and so takes the
    // last choice of each.
    const int s = state.value_or(-1);
    if (e.isUser && *e.isUser) {
        t.highlight = true;
        t.name = GameSettings::HeroName();
        // The player has a result only with a place other than 0. Without one, the place, time and
        // prize are all set phrases, and an award text in the entry is not shown.
        if (Has(e.matchNo)) {
            t.place = std::to_string(*e.matchNo);
            t.time = e.matchTime ? FormatSeconds(*e.matchTime) : i18n::GetString(221);
            if (e.award)
                t.prize = *e.award;
            else
                t.prize = i18n::GetString(s == 2 ? 227 : (s == 3 || s == 0) ? 233 : 232);
        } else {
            t.place = i18n::GetString(233);
            t.time = i18n::GetString(221);
            t.prize = i18n::GetString(s == 2 || s == 3 ? 225 : 224);
        }
        return t;
    }
    t.place = e.matchNo ? std::to_string(*e.matchNo) : std::string();
    if (e.userName && !e.userName->empty())
        t.name = *e.userName;
    else
        t.name = i18n::GetString(Has(e.matchTime) ? 226 : 218);
    t.time = Has(e.matchTime) ? FormatSeconds(*e.matchTime) : i18n::GetString(221);
    t.prize = e.award ? *e.award : i18n::GetString(233);
    return t;
}

// Decides whether the button shows, its text id and whether it can be pressed. An absent or
// unknown state gives an empty plan, which hides the button.
ItemAwardRankWidget::ButtonPlan ItemAwardRankWidget::StartButtonPlan(const EntityAwardRank& m) {
    if (!m.state) return {};
    switch (*m.state) {
        case EntityAwardRank::MATCH_STATE_ING:
            return {true, 323, true};
        case EntityAwardRank::MATCH_STATE_UNBEGIN:
            return {true, 222, false};
        case EntityAwardRank::MATCH_STATE_REVIEW:
            return {true, 223, false};
        case EntityAwardRank::MATCH_STATE_AWARD:
            // The order matters: whether there is a prize at all comes first, then whether it was
            // claimed. Only an unclaimed prize leaves the button enabled, and the claim is the
            // mark that SetPrefabValue stores.
            if (!m.isUserHasAward()) return {true, 209, false};
            if (m.GetPrefabValue(EntityAwardRank::writeAwardInfo)) return {true, 207, false};
            return {true, 208, true};
        default:
            return {};
    }
}

// The result indexes the badge arrays in Create, so both have to keep the same order. -1 matches
// no badge and hides them all.
int ItemAwardRankWidget::BadgeFor(std::optional<int> state) {
    if (state == EntityAwardRank::MATCH_STATE_AWARD) return 0;
    if (state == EntityAwardRank::MATCH_STATE_REVIEW) return 1;
    if (state == EntityAwardRank::MATCH_STATE_UNBEGIN) return 2;
    return -1;
}

std::string ItemAwardRankWidget::ValidityText(const EntityAwardRank& m) {
    // Without both dates the line would claim a validity the server never gave.
    if (!m.begin || !m.end) return std::string();
    const auto b = m.GetMatchBegin();
    const auto e = m.GetMatchEnd();
    return Format(i18n::GetString(228), b.month, b.day, e.month, e.day);
}

ItemAwardRankWidget::ConditionPlan ItemAwardRankWidget::Condition(const EntityAwardRank& m) {
    ConditionPlan c;
    // No condition is shown without a skillPoint, for one above 9, or when the match costs nothing
    // anyway. An absent costType is not equal to 0, so it does not hide the condition.
    if (!m.skillPoint || *m.skillPoint > 9 || m.costType == 0) return c;
    c.shown = true;
    ArchiveInfo& current = ArchiveInfoManager::GetCurrentArchivement();
    // A player who has reached the rank sees their own rank's name and the fee struck through.
    // With skillPoint 5, id 6 shows the name of rank 6, while id 3 shows that of rank 5, the one
    // still to be reached.
    if (current.Id() >= *m.skillPoint) {
        c.rankName = current.ArchiveName();
        c.lineShown = true;
    } else if (ArchiveInfo* rank = ArchiveInfoManager::GetArchivementById(*m.skillPoint)) {
        c.rankName = rank->ArchiveName();
    }
    return c;
}

// ---- the page -----------------------------------------------------------------------------------------------

ItemAwardRankWidget* ItemAwardRankWidget::Create(AwardRankView* view, engine::GameObject* grid, int index,
                                                 AwardRankController* controller, services::CommonController* common,
                                                 ClickDelegate start) {
    // Returns null without a grid; otherwise the page is a child of the grid, index times 1920
    // units along the strip.
    if (!grid) return nullptr;
    engine::GameObject* page = ui::build::Child(grid, "ItemAwardRank" + std::to_string(index),
                                                {static_cast<float>(index) * AwardRankView::ITEM_WIDTH, CARD_Y, 0.f});
    auto* w = page->AddComponent<ItemAwardRankWidget>();
    w->needAdapt = false;  // the carousel places and scales its pages itself

    ui::build::Frame(page, "Frame", {CARD_W, CARD_H}, 1);
    // The whole card takes the finger: dragging anywhere on it slides the carousel.
    page->AddComponent<engine::UICollider>()->size = {CARD_W, CARD_H};
    page->AddComponent<engine::UIDragScrollView>();
    ui::build::Sprite(page, "Divider", SPRITE_WHITE, {4, CARD_H - 120}, {0, -10, 0}, 2, 0.f,
                      engine::Color(STEEL.r, STEEL.g, STEEL.b, 0.6f));
    w->labelTitle = ui::build::Label(page, "LabelTitle", "", FONT_TITLE, {LEFT_X, 300, 0}, 4);
    Plain(w->labelTitle.Get());
    w->labelValidityTime =
        ui::build::Label(page, "LabelValidityTime", "", FONT_SMALL, {LEFT_X, 244, 0}, 4, TEXT_SECONDARY);
    // The track's picture in a frame, and the track line on a strip across its foot.
    ui::build::Sprite(page, "ImgLevelFrame", SPRITE_PANEL_INNER, {TRACK_PIC_W + 20, TRACK_PIC_H + 20},
                      {LEFT_X, TRACK_PIC_Y, 0}, 2, BORDER_PANEL, STEEL);
    w->imgLevel =
        ui::build::Sprite(page, "ImgLevel", SPRITE_WHITE, {TRACK_PIC_W, TRACK_PIC_H}, {LEFT_X, TRACK_PIC_Y, 0}, 3, 0.f);
    // The strip is 50 high, so its centre lies 25 above the picture's lower edge and the two end
    // flush.
    ui::build::Sprite(page, "RoadNameStrip", SPRITE_WHITE, {TRACK_PIC_W, 50},
                      {LEFT_X, TRACK_PIC_Y - TRACK_PIC_H / 2 + 25, 0}, 4, 0.f, engine::Color(0.f, 0.f, 0.f, 0.55f));
    w->labelRoadName =
        ui::build::Label(page, "LabelRoadName", "", FONT_SMALL, {LEFT_X, TRACK_PIC_Y - TRACK_PIC_H / 2 + 25, 0}, 5);
    engine::GameObject* fee = ui::build::Child(page, "Fee", {LEFT_X, -86, 0});
    ui::build::Sprite(fee, "IconCoin", SPRITE_ICON_COIN, {48, 48}, {-250, 0, 0}, 4);
    w->labelCost = LeftLabel(fee, "LabelCost", FONT_BODY, {-210, 0, 0}, 4, GOLD);
    // Lies one depth above the cost label so that it strikes the fee through; ShowInfo switches it
    // on and off.
    w->texLine = ui::build::Sprite(fee, "TexLine", SPRITE_WHITE, {470, 4}, {-20, 0, 0}, 5, 0.f, DANGER);
    engine::GameObject* condition = ui::build::Child(page, "PanelObtained", {LEFT_X, -150, 0});
    w->panelObtained = condition;
    ui::build::Sprite(condition, "Icon", SPRITE_ICON_SKILL, {44, 44}, {-250, 0, 0}, 4);
    w->labelCondition = LeftLabel(condition, "LabelCondition", FONT_SMALL, {-210, 0, 0}, 4, SUCCESS);

    engine::GameObject* holder = ui::build::Child(page, "ObjStart", {LEFT_X, -286, 0});
    w->objStart = holder;
    engine::GameObject* button =
        ui::build::Button(holder, "BtnStart", SPRITE_BUTTON_PRIMARY, " ", {0, 0, 0}, 4, {520, BUTTON_HEIGHT});
    // The button needs its own drag forwarding: a drag that starts on it would otherwise not slide
    // the carousel as one on the bare card does.
    button->AddComponent<engine::UIDragScrollView>();
    auto* b = button->AddComponent<LabelButtonWidget>();
    if (auto* l = button->transform().Find("Label")) {
        b->label = l->gameObject()->GetComponent<engine::UILabel>();
        w->labelBtnText = b->label;
    }
    w->btnStart = b;

    // The three arrays run in BadgeFor's order. The badges lie on the same spot, and
    // ShowMatchState leaves at most one of them active.
    static const char* badgeNames[BADGES] = {"BadgeAward", "BadgeReview", "BadgeComing"};
    static const engine::Color badgeColours[BADGES] = {GOLD, N2O, TEXT_SECONDARY};
    static const int badgeTexts[BADGES] = {220, 223, 222};
    for (int i = 0; i < BADGES; ++i) {
        auto* badge = ui::build::Sprite(page, badgeNames[i], SPRITE_WHITE, {300, 56}, {RIGHT_X + 220, 300, 0}, 4, 0.f,
                                        badgeColours[i]);
        ui::build::Label(badge->gameObject(), "Label", i18n::GetString(badgeTexts[i]), FONT_CAPTION, {}, 5, TEXT_DARK);
        w->spriteState[static_cast<std::size_t>(i)] = badge;
    }
    ui::build::Label(page, "LabelPrizes", i18n::GetString(231), FONT_BODY, {RIGHT_X - 180, 300, 0}, 4, GOLD);

    for (int r = 0; r < AWARD_ROWS; ++r) {
        AwardRankRow& row = w->rankItems[static_cast<std::size_t>(r)];
        const float y = ROW_TOP - static_cast<float>(r) * (ROW_H + 14.f);
        engine::GameObject* o = ui::build::Child(page, "Row" + std::to_string(r), {RIGHT_X, y, 0});
        row.root = o;
        ui::build::Sprite(o, "Bg", SPRITE_PANEL_INNER, {ROW_W, ROW_H}, {}, 2, BORDER_BAR);
        // Only the last row, where the player's entry is expected, gets a highlight. In the other
        // rows the reference stays empty, so it has to be checked before use.
        if (r == AWARD_ROWS - 1)
            row.highlight = ui::build::Sprite(o, "Highlight", SPRITE_WHITE, {ROW_W - 12, ROW_H - 12}, {}, 3, 0.f,
                                              engine::Color(ACCENT.r, ACCENT.g, ACCENT.b, 0.3f));
        row.labels[0] = ui::build::Label(o, "LabelPlace", "", FONT_BODY, {-ROW_W / 2 + 50, 0, 0}, 5, GOLD);
        row.labels[1] = LeftLabel(o, "LabelSecond", FONT_CAPTION, {-ROW_W / 2 + 110, -30, 0}, 5, TEXT_SECONDARY);
        row.labels[2] = LeftLabel(o, "LabelName", FONT_SMALL, {-ROW_W / 2 + 100, 0, 0}, 5);
        row.labels[3] = ui::build::Label(o, "LabelTime", "", FONT_SMALL, {70, 0, 0}, 5, TEXT_SECONDARY);
        row.labels[4] = ui::build::Label(o, "LabelPrize", "", FONT_SMALL, {250, 0, 0}, 5, GOLD);
        Plain(row.labels[2].Get());
    }
    // Init has to come before ShowInfo, which returns at once while the page has no match. The
    // grid's parent is passed as the scroll object.
    w->Init(grid->transform().parent() ? grid->transform().parent()->gameObject() : nullptr, view, index, controller,
            common, std::move(start));
    w->ShowInfo();
    return w;
}

void ItemAwardRankWidget::Init(engine::GameObject* scroll, AwardRankView* owner, int itemIndex,
                               AwardRankController* owningController, services::CommonController* common,
                               ClickDelegate start) {
    viewScroll = scroll;
    view = owner;
    index = itemIndex;
    controller = owningController;
    commonController = common;
    delStart = std::move(start);
    // The match is fetched once by index and kept, so the page goes on showing this one until Init
    // runs again.
    entityAwardRank = AwardRankManager::Instance().GetEntityAwardRank(index);
}

void ItemAwardRankWidget::ShowInfo() {
    const EntityAwardRank* m = entityAwardRank.get();
    // Without a match the page keeps its empty labels.
    if (!m) return;
    SetCut(labelTitle.Get(), m->name.value_or(""), TITLE_CELL_W);
    if (auto* l = labelValidityTime.Get()) l->text = ValidityText(*m);
    if (auto* l = labelRoadName.Get())
        l->text = Format(i18n::GetString(230), m->GetRoadName(), m->trackLap ? std::to_string(*m->trackLap) : "",
                         i18n::GetString(m->trackDir == 1 ? 91 : 92));
    ShowTrackPicture(m->GetRoadImageName());
    if (auto* l = labelCost.Get())
        l->text = m->costType == 0 ? i18n::GetString(235) : Format(i18n::GetString(234), m->costValue.value_or(0));
    const ConditionPlan c = Condition(*m);
    if (auto* p = panelObtained.Get()) p->SetActive(c.shown);
    if (auto* l = labelCondition.Get()) l->text = Format(i18n::GetString(229), c.rankName);
    // The strike is tied to the condition too, so a page that hides the condition cannot keep a
    // line through its fee.
    if (auto* t = texLine.Get()) t->gameObject()->SetActive(c.shown && c.lineShown);
    RefershStartButton();
    ShowMatchState(m->state);
    // Set whatever the state, so a disabled button holds this handler too; enabling the button
    // sets the same one again.
    if (auto* b = btnStart.Get()) b->SetDelegate(ui::Weak(this, &ItemAwardRankWidget::ShowDetail));
    RefreshAwardRankList();
}

// Works the plan out anew from the match, so calling it after a claim turns the claim button into
// the disabled, claimed one.
void ItemAwardRankWidget::RefershStartButton() {
    if (!entityAwardRank) return;
    const ButtonPlan plan = StartButtonPlan(*entityAwardRank);
    if (!plan.shown) {
        if (auto* o = objStart.Get()) o->SetActive(false);
        return;
    }
    RefershStartButton(i18n::GetString(plan.textId), plan.enabled);
}

void ItemAwardRankWidget::RefershStartButton(const std::string& text, bool enabled) {
    engine::GameObject* holder = objStart.Get();
    if (!holder) return;
    // Switched on before anything else, since an earlier plan may have hidden the holder.
    holder->SetActive(true);
    LabelButtonWidget* b = btnStart.Get();
    if (!b) return;
    b->SetLabel(text);
    b->SetBGImg(enabled ? SPRITE_BUTTON_PRIMARY : SPRITE_BUTTON_MUTED);
    if (enabled) {
        b->Enabled(true);
        b->SetLabelColor(TEXT);
        b->SetDelegate(ui::Weak(this, &ItemAwardRankWidget::ShowDetail));
    } else {
        b->Disabled(false);
        b->SetLabelColor(LABEL_GREY);
    }
}

void ItemAwardRankWidget::ShowMatchState(std::optional<int> state) {
    const int shown = BadgeFor(state);
    for (int i = 0; i < BADGES; ++i)
        if (auto* s = spriteState[static_cast<std::size_t>(i)].Get()) s->gameObject()->SetActive(i == shown);
}

void ItemAwardRankWidget::RefreshAwardRankList() {
    const EntityAwardRank* m = entityAwardRank.get();
    const int n = m ? m->GetEntityAwardRankResultNum() : 0;
    // The rows shown stack from the top, so hidden rows leave no hole; the player's row keeps a little distance
    // from the winners above it.
    int slot = 0;
    // Set once a row is left out. It has to be known before the last row is placed, so the rows
    // are walked from the top down.
    bool skipped = false;
    for (int r = 0; r < AWARD_ROWS; ++r) {
        AwardRankRow& row = rankItems[static_cast<std::size_t>(r)];
        const int e = AwardRowEntry(r, n, AWARD_ROWS);
        // A missing match gives n = 0 and so e = -1, which keeps m from being used when it is
        // null.
        auto entry = e >= 0 ? m->GetEntityAwardRankResult(e) : nullptr;
        engine::GameObject* o = row.root.Get();
        if (o) o->SetActive(entry != nullptr);
        if (!entry) {
            skipped = true;
            continue;
        }
        if (o) {
            const bool own = entry->isUser && *entry->isUser;
            // The gap is added only if a row above was left out. With four rows and two entries,
            // the player's row takes slot 1 at 200 - 118 - 24 = 58; with all four filled it stays
            // at -154, where Create put it.
            const float gap = skipped && own && r == AWARD_ROWS - 1 ? 24.f : 0.f;
            o->transform().SetLocalPosition({RIGHT_X, ROW_TOP - static_cast<float>(slot) * (ROW_H + 14.f) - gap, 0});
        }
        ++slot;
        const RowTexts t = AwardRowTexts(*entry, m->state);
        if (auto* h = row.highlight.Get()) h->gameObject()->SetActive(t.highlight);
        // The texts follow the order of row.labels, and the loop runs over the labels, so both
        // need the same length. Name and prize go through SetCut to stay within their cells.
        const std::string texts[5] = {t.place, "", t.name, t.time, t.prize};
        for (std::size_t i = 0; i < row.labels.size(); ++i) {
            if (i == 2) {
                SetCut(row.labels[i].Get(), texts[i], NAME_CELL_W);
            } else if (i == 4) {
                SetCut(row.labels[i].Get(), texts[i], PRIZE_CELL_W);
            } else if (auto* l = row.labels[i].Get()) {
                l->text = texts[i];
            }
        }
        if (auto* l = row.labels[1].Get()) l->gameObject()->SetActive(t.secondLine);
    }
}

void ItemAwardRankWidget::ShowDetail(engine::GameObject* sender) {
    ui::Call(delStart, sender);
}

void ItemAwardRankWidget::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void ItemAwardRankWidget::ShowTrackPicture(const std::string& trackPic) {
    engine::UISprite* sprite = imgLevel.Get();
    if (!sprite) return;
    frontend::ShowTrackPicture(sprite, trackPic);
    // The picture keeps its own shape inside the box; until one is painted the box stays the frame's dark inside.
    const engine::SpriteFrame* frame = sprite->atlas ? sprite->atlas->Find(sprite->spriteName) : nullptr;
    // An empty frame size would also divide by zero below, so it is treated like a missing
    // picture.
    if (!frame || frame->width <= 0 || frame->height <= 0) {
        sprite->color = engine::Color(0.f, 0.f, 0.f, 0.f);
        sprite->width = static_cast<int>(TRACK_PIC_W);
        sprite->height = static_cast<int>(TRACK_PIC_H);
        return;
    }
    sprite->color = engine::Color::white();
    // The smaller ratio makes the whole picture fit. In a box of 600 by 300, a frame of 1200 by
    // 400 gives 0.5 and 0.75, so it is drawn at 600 by 200.
    const float k =
        std::min(TRACK_PIC_W / static_cast<float>(frame->width), TRACK_PIC_H / static_cast<float>(frame->height));
    sprite->width = static_cast<int>(static_cast<float>(frame->width) * k);
    sprite->height = static_cast<int>(static_cast<float>(frame->height) * k);
}

void ItemAwardRankWidget::OnFinished() {
    AwardRankManager& manager = AwardRankManager::Instance();
    // The current item is set first, because the dots and the arrangement of the pages follow the
    // manager's current page.
    manager.SetCurrentItem(index);
    if (auto* v = view.Get()) {
        v->UpdateIndexTip();
        v->UpdateTransform();
    }
}

void ItemAwardRankWidget::OnDragFinished() {
    engine::GameObject* grid =
        gameObject()->transform().parent() ? gameObject()->transform().parent()->gameObject() : nullptr;
    // Asks the grid to choose the page to centre again, which need not be this one.
    if (auto* centre = grid ? grid->GetComponent<engine::UICenterOnChild>() : nullptr) centre->Recenter();
}

void ItemAwardRankWidget::UpdatePageInfo() {
    if (auto* v = view.Get()) v->UpdateIndexTip();
    // Counts the refreshes so that Update can stop after a set number of them.
    ++count;
}

void ItemAwardRankWidget::Update() {
    AwardRankView* v = view.Get();
    if (!v || !viewScroll.Get()) return;
    const float a = v->PageX(*this);
    // The strip moves against its pages: the page at 1920 is centred when the strip stands at
    // -1920, so the sign is turned before the two are compared.
    const float b = -v->ScrollX();
    const float apart = std::abs(b - a);
    if (apart <= NEAR_PAGE) {
        // Coming near refreshes the dots once and sets count to 1, so a page that stays near does
        // not repeat it.
        if (count == 0) {
            v->UpdateIndexTip();
            count = 1;
        }
        // Close to the centre, the dots are refreshed once a frame until count passes
        // NEAR_REFRESHES. A limit of 3 would allow three refreshes, at counts 1, 2 and 3.
        if (apart <= NEAR_CENTRE && count <= NEAR_REFRESHES) UpdatePageInfo();
    } else {
        CancelInvoke("UpdatePageInfo");
        // Starting again from 0 lets the next approach refresh the dots anew.
        count = 0;
    }
}

}  // namespace online
