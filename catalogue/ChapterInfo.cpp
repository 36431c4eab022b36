#include "catalogue/ChapterInfo.h"

#include <algorithm>

#include "catalogue/BuyInfoModel.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ChapterInfoData.h"
#include "catalogue/ContentTable.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/ShopInfoData.h"
#include "engine/store/Prefs.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"

namespace {
constexpr int CLOSED = -1;
constexpr int LAST_POSITION = 5;
constexpr int LEVELS_COUNTED_FOR_STARS = 6;
}  // namespace

ChapterInfo::ChapterInfo(int id, int gid, int nameStringId, int hintStringId, int /*chapterType*/, int shopInfoId,
                         int rankId)
    : ContentRecord(id, gid),
      mNameStringId(nameStringId),
      mHintStringId(hintStringId),
      mShopInfoId(shopInfoId),
      mRankId(rankId) {
    mUnlockLevel = engine::Prefs::GetInt(content::Key(UNLOCK_CHAPTER_LEVEL_TAG, mId), CLOSED);
    // A damaged profile could hold any number here; keep the states the chapter knows.
    if (mUnlockLevel < CLOSED) mUnlockLevel = CLOSED;
    if (mUnlockLevel > LAST_POSITION + 1) mUnlockLevel = LAST_POSITION + 1;
    bIsLocked = mUnlockLevel == CLOSED;
}

const std::string& ChapterInfo::NameString() const {
    return content::Text(mNameStringId);
}

const std::string& ChapterInfo::HintString() const {
    return content::Text(mHintStringId);
}

const std::vector<LevelInfo*>& ChapterInfo::LevelInfos() const {
    return LevelInfoManager::GetLevelInfosByChapterId(mId);
}

int ChapterInfo::StarCount() const {
    const auto& levels = LevelInfos();
    const std::size_t counted = std::min<std::size_t>(levels.size(), LEVELS_COUNTED_FOR_STARS);
    int stars = 0;
    for (std::size_t i = 0; i < counted; ++i) stars += levels[i]->UnlockStars();
    return stars;
}

ShopInfo& ChapterInfo::UnlockChapterShopInfo() {
    mShopInfo = &ShopInfoData::datas()[mShopInfoId];
    const auto& request = mShopInfo->BuyInfo();
    request->SetName(Format(content::Text(mShopInfo->GoodNameId()), NameString()));
    request->SetDesc(Format(content::Text(mShopInfo->HintId()), NameString()));
    return *mShopInfo;
}

void ChapterInfo::UnlockChapter(services::AbstractController* parent, services::ClickDelegate delAfterSuccess) {
    if (!bIsLocked || delUpdateUI.IsSet()) return;
    // Set before buying: with enough coins the purchase, success callback included, ends inside Buy.
    delUpdateUI.Set(parent, std::move(delAfterSuccess));
    // The answer finds the chapter again by id, never through a pointer kept by the flow.
    const int id = mId;
    BuyInfoModel::Buy(
        UnlockChapterShopInfo().BuyInfo(), parent,
        [id](const std::optional<std::string>& msg) {
            if (ChapterInfo* chapter = ChapterInfoData::GetById(id)) chapter->UnlockChapterImmidietly(msg);
        },
        [id](engine::GameObject* obj) {
            if (ChapterInfo* chapter = ChapterInfoData::GetById(id)) chapter->UnlockFail(obj);
        },
        false);
}

void ChapterInfo::UnlockChapterImmidietly(const std::optional<std::string>& msg) {
    if (!bIsLocked) return;
    if (msg) content::Toast(*msg);
    bIsLocked = false;
    mUnlockLevel = 0;
    engine::Prefs::SetInt(content::Key(UNLOCK_CHAPTER_LEVEL_TAG, mId), mUnlockLevel);
    // A chapter opened without a word (by a race, an exam or a skill rank) waits to be announced by the level
    // screen; one bought there has just said so, and the first is open from the first launch.
    if (!msg && mId > 0) GameSettings::SetChapterNew(std::to_string(mId));
    delUpdateUI.Fire();
}

void ChapterInfo::UnlockFail(engine::GameObject* /*obj*/) {
    delUpdateUI.Clear();
}

void ChapterInfo::UnlockNextLevel() {
    if (mUnlockLevel > LAST_POSITION) return;
    ++mUnlockLevel;
    engine::Prefs::SetInt(content::Key(UNLOCK_CHAPTER_LEVEL_TAG, mId), mUnlockLevel);
}
