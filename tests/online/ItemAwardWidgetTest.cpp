// The medal rows: their places, the medals a count keeps, and what a broken condition takes away.
#include "online/prize/ItemAwardWidget.h"

#include <gtest/gtest.h>

#include "catalogue/LevelInfoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"
#include "online/Online.h"
#include "tests/ui/UiFixture.h"

namespace {

using online::ItemAwardWidget;

class ItemAward : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        online::RegisterPrizeRaceScreens();
        list = Child(nullptr, "Medals");
        // The scale differs from 1, so the rows' own scale can be checked: each row is expected to
        // carry (2, 2, 1) as its local scale.
        list->transform().SetLocalScale({2, 2, 1});
    }
    // An entry counts only while its reference still yields an object, so removed medals drop out
    // even if their entries stay in the list.
    static int MedalsLeft(const ItemAwardWidget& row) {
        int n = 0;
        for (const auto& m : row.medalList) n += m.Get() ? 1 : 0;
        return n;
    }
    engine::GameObject* list = nullptr;
};

TEST_F(ItemAward, ARowKeepsAsManyMedalsAsItsCountAndAMissingCountBreaksTheRow) {
    // A count above the number of medals is held to that number. Zero turns the row into a broken
    // one: the treasure and its label go, the record mark stays and the condition turns red.
    const struct {
        const char* what;
        int count;
        int medals;
        bool record, treasure, red;
    } cases[] = {
        {"one medal", 1, 1, false, true, false},
        {"all medals", ItemAwardWidget::MEDALS, ItemAwardWidget::MEDALS, false, true, false},
        {"more than there are", 7, ItemAwardWidget::MEDALS, false, true, false},
        {"none", 0, 0, true, false, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemAwardWidget* row = ItemAwardWidget::Create(&list->transform(), index, c.count, "Finish first", 0, 0);
        ASSERT_NE(row, nullptr);
        // A frame runs before the row is examined, so the checks see it in its settled state.
        Step();
        // Rows are stacked downwards 30 units apart by index: the third row, index 2, sits at y =
        // -60.
        EXPECT_EQ(row->transform().localPosition(), engine::Vector3(0, -30.f * index, 0));
        EXPECT_EQ(row->transform().localScale(), engine::Vector3(2, 2, 1));
        EXPECT_EQ(MedalsLeft(*row), c.medals);
        EXPECT_EQ(static_cast<bool>(row->imgRecord), c.record);
        EXPECT_EQ(static_cast<bool>(row->imgTreasure), c.treasure);
        EXPECT_EQ(static_cast<bool>(row->labelTreasure), c.treasure);
        EXPECT_EQ(row->labelCondition->text, "Finish first");
        EXPECT_EQ(row->labelCondition->color == engine::Color(1, 0, 0, 1), c.red);
        ++index;
    }
    // A broken row takes no count, and it must look like the row made with a count of zero: no
    // medals, no treasure, red text.
    ItemAwardWidget* broken = ItemAwardWidget::Create4Break(&list->transform(), index, "Crashed", 0, 0);
    ASSERT_NE(broken, nullptr);
    Step();
    EXPECT_EQ(MedalsLeft(*broken), 0);
    EXPECT_FALSE(broken->imgTreasure);
    EXPECT_EQ(broken->labelCondition->color, engine::Color(1, 0, 0, 1));
}

TEST_F(ItemAward, ALevelsRowIsNotMade) {
    LevelInfo* level = LevelInfoManager::GetLevelInfoByLevelId(0);
    // The level is known to exist, so the null below comes from the overload that takes a level
    // and not from missing data. No half-made child may stay in the list either.
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(ItemAwardWidget::Create(&list->transform(), 0, *level), nullptr);
    EXPECT_EQ(list->transform().childCount(), 0);
}

}  // namespace
