// The player's skill points and the rank they give. The total is saved as decimal text and only grows; adding
// points or passing an exam opens the career chapters up to the rank reached. Init runs once from the profile
// load, after the level, car and paint managers.
#pragma once

class ArchiveInfo;

class ArchiveInfoManager {
public:
    static constexpr const char* CURRENT_ARCHIVEMENT_SKILL_POINT = "CurrentArchivementSkillPoint";

    // Loads the saved total and computes the current rank once (which reports it to the platform).
    static void Init();

    // The total, parsed from the saved text on every read; a text that is not a decimal integer reads as 0.
    static int SkillPoint();
    // Raises the total to `value`; a value not above the current total changes nothing.
    static void SetSkillPoint(int value);
    // Adds `count` (saturating), then opens chapters 0 up to the new rank for ranks 0..8.
    static void AddSkillPoint(int count);

    // The rank of the saved total; reports its index to the platform on every call.
    static ArchiveInfo& GetCurrentArchivement();
    // The rank a total would give (other players' rows); no report. Below 0: rank 0.
    static ArchiveInfo& GetArchivementBySkillPoint(int skillPoint);
    // The rank with that index, or null outside 0..9.
    static ArchiveInfo* GetArchivementById(int id);
    // Ranks obtained by exam (exams passed).
    static int PassCount();

private:
    static ArchiveInfo* FindBySkillPoint(int skillPoint);
};
