/*
 * Checks that each kind stands in the row named by its id, with global ids and name ids rising in
 * step, and that lookups outside the run give null.
 */
#include "catalogue/TypeInfoData.h"

#include <gtest/gtest.h>

namespace {

TEST(TypeInfoData, HoldsTenKindsNumberedByRowWithTheirGidsAndNameIds) {
    auto rows = TypeInfoData::datas();
    ASSERT_EQ(rows.size(), static_cast<size_t>(TypeInfoData::_ID_MAX));
    for (int k = 0; k < TypeInfoData::_ID_MAX; ++k) {
        EXPECT_EQ(rows[k].Id(), k);
        EXPECT_EQ(rows[k].GID(), 41001 + k);
        EXPECT_EQ(rows[k].NameStringId(), 440 + k);
    }
    // The loop never uses the kind names. These literals tie T_N2O to row 3: 41001 + 3 and 440 +
    // 3.
    EXPECT_EQ(rows[TypeInfoData::T_N2O].GID(), 41004);
    EXPECT_EQ(rows[TypeInfoData::T_N2O].NameStringId(), 443);
    EXPECT_EQ(rows[TypeInfoData::T_COIN].TypeName(), "Coin");
    EXPECT_EQ(rows[TypeInfoData::T_TKT].TypeName(), "Entry Fee");
}

TEST(TypeInfoData, UnknownIdsAndGidsAnswerNone) {
    EXPECT_EQ(TypeInfoData::GetById(10), nullptr);
    EXPECT_EQ(TypeInfoData::GetById(-1), nullptr);
    EXPECT_EQ(TypeInfoData::GetByGID(41011), nullptr);
    EXPECT_EQ(TypeInfoData::GetByGID(41000), nullptr);
    ASSERT_NE(TypeInfoData::GetByGID(41010), nullptr);
    EXPECT_EQ(TypeInfoData::GetByGID(41010)->Id(), TypeInfoData::T_GBC);
}

}  // namespace
