// The prize-race screens: what a page's award rows, action button and badges show, the arrows at the ends, the
// wrapped carousel, and the detailed ranking's state table, own row and replay buttons.
#include <gtest/gtest.h>

#include <set>

#include "assets/GameAtlas.h"
#include "engine/render/SpriteAtlas.h"
#include "online/prize/ItemAwardRankWidget.h"
#include "online/prize/MatchDataProvider.h"
#include "online/prize/TabMatch.h"
#include "profile/text/i18n.h"
#include "racepresentation/hud/RaceHud.h"
#include "tests/online/PrizeFixture.h"

namespace {

using online::AwardRankManager;
using online::AwardRankView;
using online::EntityAwardRank;
using online::EntityAwardRankResult;
using online::ItemAwardRankWidget;
using online::TabMatch;

// The values follow from the place, so a mixed-up row is easy to spot: place 2 gives "winner 2", a
// time of 6002 and "2 prize".
std::shared_ptr<EntityAwardRankResult> Winner(int place) {
    auto e = std::make_shared<EntityAwardRankResult>();
    e->userName = "winner " + std::to_string(place);
    e->matchNo = place;
    e->matchTime = 6000 + place;
    e->award = std::to_string(place) + " prize";
    e->isUser = false;
    return e;
}

// The last row is reserved for the end of the list and the rows above fill from the top. With 3
// entries rows 0 and 1 show entries 0 and 1, rows 2 and 3 are hidden, and row 4 shows entry 2.
// With 8 entries the rows simply show 0 to 4, and the remaining three have no row.
TEST(PrizePageRules, TheLastAwardRowAlwaysShowsTheLastEntryOrTheOneThatFits) {
    constexpr int L = ItemAwardRankWidget::AWARD_ROWS;
    const struct {
        int n;
        std::vector<int> entries;  // per row, -1 hidden
    } cases[] = {
        {0, {-1, -1, -1, -1, -1}}, {1, {-1, -1, -1, -1, 0}}, {3, {0, 1, -1, -1, 2}},
        {5, {0, 1, 2, 3, 4}},      {8, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (int r = 0; r < L; ++r) got.push_back(ItemAwardRankWidget::AwardRowEntry(r, c.n, L));
        EXPECT_EQ(got, c.entries) << c.n << " entries";
    }
}

class PrizePageTexts : public PrizeFixture {};

TEST_F(PrizePageTexts, ThePlayersRowIsHighlightedAndSaysWhatThePlayerHas) {
    // The player's entries below carry no user name, so the name in the row has to come from the
    // profile.
    GameSettings::SetHeroName("Me");
    auto own = [](std::optional<int> place, std::optional<int> time, std::optional<std::string> award) {
        EntityAwardRankResult e;
        e.isUser = true;
        e.matchNo = place;
        e.matchTime = time;
        e.award = std::move(award);
        return e;
    };
    // Expected texts are looked up by id rather than written out, so the test holds in whichever
    // language is loaded.
    const auto S = [](int id) { return i18n::GetString(id); };
    const struct {
        EntityAwardRankResult entry;
        std::optional<int> state;
        std::string place, time, prize;
    } cases[] = {
        {own(std::nullopt, std::nullopt, std::nullopt), 3, S(233), S(221), S(225)},
        {own(0, 5000, std::nullopt), 2, S(233), S(221), S(225)},
        {own(std::nullopt, std::nullopt, std::nullopt), 1, S(233), S(221), S(224)},
        {own(4, 6123, std::nullopt), 2, "4", FormatSeconds(6123), S(227)},
        {own(4, 6123, std::nullopt), 3, "4", FormatSeconds(6123), S(233)},
        {own(4, 6123, std::nullopt), 1, "4", FormatSeconds(6123), S(232)},
        {own(1, std::nullopt, "500 coins"), 3, "1", S(221), "500 coins"},
    };
    // A place of 0 counts as no place, just like an absent one, and then even a time of 5000 is
    // not shown. The prize text is the award if there is one; otherwise it depends on the state
    // and on whether the player has a place. With place 4 and no award, states 1, 2 and 3 give
    // texts 232, 227 and 233.
    for (const auto& c : cases) {
        const auto t = ItemAwardRankWidget::AwardRowTexts(c.entry, c.state);
        EXPECT_TRUE(t.highlight);
        EXPECT_FALSE(t.secondLine);
        EXPECT_EQ(t.name, "Me");
        EXPECT_EQ(t.place, c.place);
        EXPECT_EQ(t.time, c.time);
        EXPECT_EQ(t.prize, c.prize);
    }
}

TEST_F(PrizePageTexts, AnotherPlayersRowNamesThemOrSaysTheyAreUnknownOrAbsent) {
    const auto S = [](int id) { return i18n::GetString(id); };
    EntityAwardRankResult named = *Winner(2);
    // An empty name on an entry with a place is an unknown player (text 226). The default entry
    // below has neither name nor place and reads as nobody there (text 218).
    EntityAwardRankResult nameless = named;
    nameless.userName = "";
    EntityAwardRankResult absent;
    const struct {
        EntityAwardRankResult entry;
        std::string place, name, time, prize;
    } cases[] = {
        {named, "2", "winner 2", FormatSeconds(6002), "2 prize"},
        {nameless, "2", S(226), FormatSeconds(6002), "2 prize"},
        {absent, "", S(218), S(221), S(233)},
    };
    for (const auto& c : cases) {
        const auto t = ItemAwardRankWidget::AwardRowTexts(c.entry, 3);
        EXPECT_FALSE(t.highlight);
        EXPECT_EQ(std::vector<std::string>({t.place, t.name, t.time, t.prize}),
                  std::vector<std::string>({c.place, c.name, c.time, c.prize}));
    }
}

TEST_F(PrizePageTexts, ThePageButtonFollowsTheStateAndThePlayersPrize) {
    auto match = [](std::optional<int> state, std::optional<int> prize, bool claimed) {
        EntityAwardRank m;
        // Claims are stored by match id, so the claimed match needs an id that no other case has.
        // State 3 with prize 4 gives 40 + 9 + 4 = 53 unclaimed and 54 claimed. State 2 without a
        // prize also gives 53, which does no harm because neither of the two is claimed.
        m.matchId = 40 + state.value_or(9) * 3 + (prize ? *prize : 7) + claimed;
        m.state = state;
        if (prize) {
            m.awardList.emplace();
            auto own = std::make_shared<EntityAwardRankResult>();
            own->isUser = true;
            own->awardType = prize;
            m.awardList->push_back(own);
        }
        // The claim goes into the store while the table is being built, before the first plan is
        // asked for. A clash of ids would therefore affect cases listed earlier as well. The entry
        // has no goods or amount, so recording the claim grants nothing.
        if (claimed) m.SetPrefabValue(EntityAwardRank::writeAwardInfo, 1);
        return m;
    };
    const struct {
        EntityAwardRank m;
        bool shown;
        int text;
        bool enabled;
    } cases[] = {
        {match(1, std::nullopt, false), true, 323, true},
        {match(0, std::nullopt, false), true, 222, false},
        {match(2, std::nullopt, false), true, 223, false},
        {match(3, 4, false), true, 208, true},
        {match(3, 4, true), true, 207, false},
        {match(3, 0, false), true, 209, false},
        {match(4, 4, false), false, 0, false},
        {match(std::nullopt, 4, false), false, 0, false},
    };
    // The button can be pressed in two situations: in state 1, and in state 3 with a prize not yet
    // claimed. The other shown cases keep it visible but disabled, with a text that gives the
    // reason. State 4 and an absent state hide it, even when the player has a prize.
    for (const auto& c : cases) {
        const auto plan = ItemAwardRankWidget::StartButtonPlan(c.m);
        EXPECT_EQ(plan.shown, c.shown) << c.m.state.value_or(-1);
        EXPECT_EQ(plan.textId, c.text) << c.m.state.value_or(-1);
        EXPECT_EQ(plan.enabled, c.enabled) << c.m.state.value_or(-1);
    }
    // The badge index does not follow the state number: states 3, 2 and 0 map to 0, 1 and 2. State
    // 1 and an absent state give -1, which means no badge.
    EXPECT_EQ(ItemAwardRankWidget::BadgeFor(3), 0);
    EXPECT_EQ(ItemAwardRankWidget::BadgeFor(2), 1);
    EXPECT_EQ(ItemAwardRankWidget::BadgeFor(0), 2);
    EXPECT_EQ(ItemAwardRankWidget::BadgeFor(1), -1);
    EXPECT_EQ(ItemAwardRankWidget::BadgeFor(std::nullopt), -1);
}

TEST_F(PrizePageTexts, TheFreeEntryConditionNamesTheRankThatEntersFree) {
    EntityAwardRank m;
    m.costType = 1;
    m.costValue = 800;
    m.skillPoint = 10;
    // Skill point 10 names no rank that could enter free, so there is no condition to show
    // although the match has a fee.
    EXPECT_FALSE(ItemAwardRankWidget::Condition(m).shown);
    m.skillPoint = 0;  // the player's own rank already enters free: the fee is struck through
    auto c = ItemAwardRankWidget::Condition(m);
    EXPECT_TRUE(c.shown);
    EXPECT_TRUE(c.lineShown);
    EXPECT_FALSE(c.rankName.empty());
    // Rank 4 is not the player's own, so the condition is still named but the fee stays without a
    // line through it.
    m.skillPoint = 4;
    c = ItemAwardRankWidget::Condition(m);
    EXPECT_TRUE(c.shown);
    EXPECT_FALSE(c.lineShown);
    // Cost type 0 makes the match free for all ranks, so a free-entry condition would have nothing
    // to add, whatever the skill point says.
    m.costType = 0;
    EXPECT_FALSE(ItemAwardRankWidget::Condition(m).shown);
    EXPECT_EQ(ItemAwardRankWidget::ValidityText(EntityAwardRank{}), "");
}

TEST(PrizeCarousel, ArrowsHideAtTheEndsUntilTheCarouselWraps) {
    const struct {
        int n, current;
        bool left, right;
    } cases[] = {{0, 0, false, false}, {1, 0, false, false}, {2, 0, false, true}, {2, 1, true, false},
                 {3, 0, false, true},  {3, 1, true, true},   {3, 2, true, false}, {4, 0, true, true},
                 {4, 3, true, true},   {6, 5, true, true}};
    // Below four pages the left arrow hides on the first page and the right arrow on the last, so
    // a single page has neither. From four pages on both stay visible, since there is always a
    // page on either side: with 4 pages, page 3 still has a right arrow.
    for (const auto& c : cases) {
        EXPECT_EQ(AwardRankView::LeftArrowShown(c.n, c.current), c.left) << c.n << "@" << c.current;
        EXPECT_EQ(AwardRankView::RightArrowShown(c.n, c.current), c.right) << c.n << "@" << c.current;
    }
}

TEST(PrizeCarousel, TheWrappedCarouselKeepsThePagesAroundTheCurrentOne) {
    constexpr float W = AwardRankView::ITEM_WIDTH;
    for (int n : {4, 5, 6}) {
        std::vector<float> x;
        // The pages start in a plain row at 0, W, 2W and so on. From then on their positions are
        // changed only by WrapShift, and each move builds on the result of the one before.
        for (int i = 0; i < n; ++i) x.push_back(static_cast<float>(i) * W);
        // Pages forward past the end twice, then back past the start: wherever the carousel stands, the pages
        // next to the current one lie one page to either side, and no two pages share a place.
        int current = 0;
        const int moves[] = {1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        for (int move : moves) {
            // Adding n keeps the remainder from going negative on a step back: from page 0 of 4,
            // (0 - 1 + 4) % 4 gives page 3.
            current = (current + move + n) % n;
            // Taken as a copy because the loop below changes the positions in place, the current
            // page's among them. All pages have to be measured against the same point.
            const float a = x[static_cast<std::size_t>(current)];
            for (float& p : x) p += AwardRankView::WrapShift(a, p, n);
            EXPECT_EQ(x[static_cast<std::size_t>((current + 1) % n)], a + W) << n << "@" << current;
            EXPECT_EQ(x[static_cast<std::size_t>((current + n - 1) % n)], a - W) << n << "@" << current;
            EXPECT_EQ(std::set<float>(x.begin(), x.end()).size(), static_cast<std::size_t>(n));
        }
    }
    EXPECT_EQ(AwardRankView::WrapShift(0, 2 * W, 3), 0.f);  // below four the carousel never wraps
    // A page moves by the full length of the carousel. Seen from page 0, page 3 at 3W goes to -W,
    // directly to the left. In the next check page 0 at 0 goes to 4W, directly to the right of
    // page 3.
    EXPECT_EQ(AwardRankView::WrapShift(0, 3 * W, 4), -4 * W);
    EXPECT_EQ(AwardRankView::WrapShift(3 * W, 0, 4), 4 * W);
}

TEST(MatchRankStates, TheStateTableSaysWhichButtonsTheOwnRowAndTheTipShow) {
    const struct {
        std::optional<int> state;
        int p;
        bool start, fresh, award, own, tip;
        int tipText;
    } cases[] = {
        {0, -1, false, false, false, false, true, 204},
        {0, 5, false, false, false, false, true, 204},
        {1, -1, false, true, false, false, true, 211},
        {1, -2, false, true, false, false, true, 205},
        {1, 12, true, false, false, true, false, 0},
        {2, -1, false, false, false, false, true, 206},
        {2, -2, false, false, false, false, true, 205},
        {2, 0, false, false, false, true, false, 0},
        {3, -1, false, false, false, false, true, 211},
        {3, -2, false, false, false, false, true, 205},
        {3, 2, false, false, true, true, false, 0},
        {4, 2, false, false, false, false, false, 0},
        {std::nullopt, 2, false, false, false, false, false, 0},
    };
    // A negative p means there is no own row, and a tip takes its place. With -2 the tip is 205 in
    // states 1 to 3, while with -1 it depends on the state. From 0 up the own row shows in those
    // states, with the start button in state 1 and the award button in state 3. State 0 gives tip
    // 204 whatever p is, and state 4 or an absent state shows nothing.
    for (const auto& c : cases) {
        const auto plan = TabMatch::PlanFor(c.state, c.p, true, false);
        const std::string at = std::to_string(c.state.value_or(-1)) + "/" + std::to_string(c.p);
        EXPECT_EQ(plan.btnStart, c.start) << at;
        EXPECT_EQ(plan.btnNew, c.fresh) << at;
        EXPECT_EQ(plan.btnAward, c.award) << at;
        EXPECT_EQ(plan.ownRow, c.own) << at;
        EXPECT_EQ(plan.tip, c.tip) << at;
        EXPECT_EQ(plan.tipText, c.tipText) << at;
    }
    const struct {
        bool hasAward, claimed;
        int text;
        bool enabled;
    } prizes[] = {{true, false, 208, true}, {true, true, 207, false}, {false, false, 209, false}};
    // State 3 with a row of the player's own is the case that shows the award button. Its text and
    // enabled flag then depend on the prize alone: unclaimed 208, claimed 207, none 209.
    for (const auto& c : prizes) {
        const auto plan = TabMatch::PlanFor(3, 0, c.hasAward, c.claimed);
        EXPECT_EQ(plan.awardText, c.text);
        EXPECT_EQ(plan.awardEnabled, c.enabled);
    }
}

TEST_F(PrizePageTexts, ARankingRowShowsEmptyTextsForUnknownCarsAndAbsentNumbers) {
    online::EntityAwardRankItem item;
    item.userName = "[FF0000]Red[-]";
    item.skillPoint = 0;
    item.matchTime = 6123;
    item.carId = 30001;
    item.n2oCount = 2;
    item.crashCount = 0;
    item.replayFile = "r1.z7";
    // Row indices count from 0 and shown places from 1, so row 12 reads "13". The time is in
    // hundredths of a second: 6123 is 61.23 seconds, shown as "01:01.23".
    auto t = TabMatch::RowTexts(12, item);
    // The checks below index up to t[7], so a wrong size has to stop the test here.
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0], "13");
    EXPECT_EQ(t[1], "[FF0000]Red[-]");  // as typed; the table draws server texts without mark-up
    EXPECT_FALSE(t[2].empty());
    EXPECT_EQ(t[3], "01:01.23");
    EXPECT_FALSE(t[4].empty());
    EXPECT_EQ(t[5], "2");
    // A count of 0 is a real value and is printed; just an absent count leaves the cell empty.
    EXPECT_EQ(t[6], "0");
    EXPECT_EQ(t[7], "");
    online::EntityAwardRankItem odd;
    odd.carId = 31234;
    odd.matchTime = -100;  // the stored time of a match never raced
    t = TabMatch::RowTexts(0, odd);
    // The comparison starts at the second text because the first is the place, which comes from
    // the row index and is there even for an entry with nothing in it. The other seven must all be
    // empty.
    EXPECT_EQ(std::vector<std::string>(t.begin() + 1, t.end()), std::vector<std::string>(7, ""));
}

TEST_F(PrizePageTexts, ARankingRowShowsTheAvatarByTheNameAndAReplayButtonWithoutWords) {
    // The provider is set up by hand, with no table around it. The layouts and the column count
    // have to agree, and both must be in place before SetRowData fills a row.
    auto* provider = engine::GameObject::Create("Ranking")->AddComponent<online::MatchDataProvider>();
    provider->rowLayouts = online::MatchDataProvider::Layouts();
    provider->columns = static_cast<int>(provider->rowLayouts.size());
    provider->atlasAvatar = assets::SharedGameAtlas();
    provider->atlasMatch = assets::SharedGameAtlas();
    const struct {
        std::optional<int> icon;
        const char* sprite;
    } cases[] = {{3, "Avatar_3"}, {0, "Avatar_0"}, {std::nullopt, "Avatar_"}};
    // Icon 0 is a real avatar. An absent icon leaves just the prefix "Avatar_" with no number
    // after it.
    for (const auto& c : cases) {
        online::EntityAwardRankItem item;
        item.userName = "Ace";
        item.userIcon = c.icon;
        item.replayFile = "r1.z7";
        const auto& cells = provider->SetRowData(0, item);
        EXPECT_EQ(cells[1].iconAtlas, provider->atlasAvatar);
        EXPECT_EQ(cells[1].iconName.value_or(""), c.sprite);
        EXPECT_EQ(cells[1].text.value_or(""), "Ace");
        EXPECT_EQ(cells[7].iconAtlas, provider->atlasMatch);
        EXPECT_EQ(cells[7].iconName.value_or(""), "btn_replay");
        // The fallback "none" tells an absent text from an empty one. The replay cell must carry
        // an empty text, so that the button appears without words.
        EXPECT_EQ(cells[7].text.value_or("none"), "");
    }
    // The sprite name above is only a string, so this checks that the atlas really has a sprite by
    // that name.
    EXPECT_NE(provider->atlasMatch->Find("btn_replay"), nullptr);
    EXPECT_EQ(online::MatchDataProvider::Layouts()[1].type, CellLayout::ICON);
}

}  // namespace
