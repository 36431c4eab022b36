// One skill rank (grade): its name, medal, skill-point threshold and super-nitro bonus, and whether the player
// obtained it by passing its exam (saved). The player's rank follows the skill-point total (ArchiveInfoManager).
#pragma once

#include <string>

#include "catalogue/ContentRecord.h"

class ArchiveInfo : public content::ContentRecord {
public:
    static constexpr const char* OBTAIN_ARCHIVE_BY_EXAM = "ObtainArchiveByExam";

    // Reads "ObtainArchiveByExam" + index; only a stored 1 counts as obtained.
    ArchiveInfo(int id, int gid, int nameStringId, std::string icon, int skillPoint, int n2oAddon);

    int NameStringId() const { return mNameStringId; }
    // Rank name in the current language.
    const std::string& ArchiveName() const;
    // Medal sprite ("medal_01").
    const std::string& Icon() const { return mIcon; }
    // Medal for large badges: the rank's own up to rank 3, rank 4's from there on.
    const std::string& IconLarge() const;
    std::string IconForeground() const { return mIcon + "_foreground"; }
    // Skill points needed for the rank.
    int SkillPoint() const { return mSkillPoint; }
    // Super-nitro top-speed bonus, km/h.
    int N2OAddon() const { return mN2OAddon; }
    bool IsObtainedByExam() const { return bIsObtainedByExam; }

    // The rank's exam was passed: saves the flag, lifts the skill points to the threshold when below it, and
    // opens chapters 0 up to the rank's index (the exam chapter too for rank 9).
    void ObtainByExam();

private:
    int mNameStringId;
    std::string mIcon;
    int mSkillPoint;
    bool bIsObtainedByExam = false;
    int mN2OAddon;
};
