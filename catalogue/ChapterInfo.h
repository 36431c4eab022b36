// One chapter of the career (six levels) or the exam chapter, with the player's progress in it: closed, open up
// to a level, or completed. Chapters open at the first launch (chapter 0), after the previous chapter's sixth
// win, by a coin purchase, and by the player's skill rank.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/ContentRecord.h"
#include "catalogue/PendingCallback.h"
#include "profile/Constant.h"
#include "profile/services/UIServices.h"

class LevelInfo;
class ShopInfo;

class ChapterInfo : public content::ContentRecord {
public:
    static constexpr const char* UNLOCK_CHAPTER_LEVEL_TAG = "UnlockChapterLevel";

    // Reads "UnlockChapterLevel" + id (default -1: closed). `chapterType` is not kept.
    ChapterInfo(int id, int gid, int nameStringId, int hintStringId, int chapterType, int shopInfoId, int rankId);

    int RankId() const { return mRankId; }
    int ChapterType() const { return mChapterType; }
    int NameStringId() const { return mNameStringId; }
    int HintStringId() const { return mHintStringId; }
    int ShopInfoId() const { return mShopInfoId; }
    const std::string& NameString() const;
    const std::string& HintString() const;

    // The chapter's six levels, or the nine exams for the exam chapter.
    const std::vector<LevelInfo*>& LevelInfos() const;
    // Stars of the first six levels of LevelInfos.
    int StarCount() const;
    // -1 closed, 0..5 the last open position, 6 all six won.
    int CurrentUnlockLevel() const { return mUnlockLevel; }
    bool IsLocked() const { return bIsLocked; }
    // True while an unlock purchase of this chapter is under way.
    bool IsUnlockPending() const { return delUpdateUI.IsSet(); }

    // The unlock goods with name and message filled with the chapter's name.
    ShopInfo& UnlockChapterShopInfo();
    // Buys the unlock through the buy flow; `delAfterSuccess` runs once when the chapter has opened (not at all
    // when `parent`'s screen is gone by then). Does nothing while the chapter is open or a purchase is pending.
    void UnlockChapter(services::AbstractController* parent, services::ClickDelegate delAfterSuccess);
    // Opens the chapter now at level 0 and toasts `msg` when given; nothing when it is open already.
    void UnlockChapterImmidietly(const std::optional<std::string>& msg);
    // The purchase failed or was cancelled: the unlock may be tried again.
    void UnlockFail(engine::GameObject* obj);
    // Opens the next level of the chapter; nothing past 6.
    void UnlockNextLevel();

private:
    int mUnlockLevel;
    int mNameStringId;
    int mHintStringId;
    int mShopInfoId;
    int mRankId;
    int mChapterType = 0;
    ShopInfo* mShopInfo = nullptr;
    content::PendingCallback delUpdateUI;
    bool bIsLocked;
};
