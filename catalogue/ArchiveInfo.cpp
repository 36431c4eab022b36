/*
 * Ties a rank to its saved exam flag: the constructor reads the flag, and passing the exam saves
 * it, lifts the skill total and opens chapters.
 */
#include "catalogue/ArchiveInfo.h"

#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/ChapterInfoData.h"
#include "catalogue/ContentTable.h"
#include "engine/store/Prefs.h"

ArchiveInfo::ArchiveInfo(int id, int gid, int nameStringId, std::string icon, int skillPoint, int n2oAddon)
    : ContentRecord(id, gid),
      mNameStringId(nameStringId),
      mIcon(std::move(icon)),
      mSkillPoint(skillPoint),
      mN2OAddon(n2oAddon) {
    bIsObtainedByExam = engine::Prefs::GetInt(content::Key(OBTAIN_ARCHIVE_BY_EXAM, mId), 0) == 1;
}

const std::string& ArchiveInfo::ArchiveName() const {
    return content::Text(mNameStringId);
}

const std::string& ArchiveInfo::IconLarge() const {
    constexpr int LAST_OWN_LARGE_ICON = 3;
    // Ids 0 to 3 show their own medal; id 4 and above share the one at index 4, medal_05.
    if (mId <= LAST_OWN_LARGE_ICON) return mIcon;
    return ArchiveInfoData::datas()[ArchiveInfoData::RANK_5].Icon();
}

void ArchiveInfo::ObtainByExam() {
    bIsObtainedByExam = true;
    engine::Prefs::SetInt(content::Key(OBTAIN_ARCHIVE_BY_EXAM, mId), 1);
    if (ArchiveInfoManager::SkillPoint() < mSkillPoint) ArchiveInfoManager::SetSkillPoint(mSkillPoint);
    auto chapters = ChapterInfoData::datas();
    // Index 4 opens chapters 0 to 4; the size test ends the walk early if the table holds fewer
    // chapters than that.
    for (int c = 0; c <= mId && c < static_cast<int>(chapters.size()); ++c)
        chapters[c].UnlockChapterImmidietly(std::nullopt);
}
