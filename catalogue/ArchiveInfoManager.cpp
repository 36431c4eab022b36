/*
 * Keeps the skill total as text, loaded from the preferences at first use, and works out the rank
 * from it on request, so no separate rank is stored. Reads go through State and ParseTotal; writes
 * go through SetSkillPoint, which drops a value not above the total. AddSkillPoint writes first
 * and then opens chapters by the rank the new total gives.
 */
#include "catalogue/ArchiveInfoManager.h"

#include <charconv>
#include <string>

#include "catalogue/ArchiveInfoData.h"
#include "catalogue/ChapterInfoData.h"
#include "catalogue/ContentMath.h"
#include "catalogue/ContentTable.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "platform/PlatformUtil.h"

namespace {
struct SkillState {
    bool loaded = false;
    std::string mSkillPoint = "0";  // the total as decimal text, as saved
};

SkillState& State() {
    static content::LazyState<SkillState> state;
    SkillState& s = state.Get();
    if (!s.loaded) {
        s.mSkillPoint = engine::Prefs::GetString(ArchiveInfoManager::CURRENT_ARCHIVEMENT_SKILL_POINT, "0");
        s.loaded = true;
    }
    return s;
}

// A damaged or edited profile may hold anything under the key: what is not a whole decimal integer reads as 0.
int ParseTotal(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A partial parse is refused too: "12x" stops before the x and gives 0, as does a number too
    // large for int.
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}
}  // namespace

void ArchiveInfoManager::Init() {
    // State may have loaded the text earlier, so it is read again here to pick up the profile's
    // present value.
    State().mSkillPoint = engine::Prefs::GetString(CURRENT_ARCHIVEMENT_SKILL_POINT, "0");
    GetCurrentArchivement();
}

int ArchiveInfoManager::SkillPoint() {
    return ParseTotal(State().mSkillPoint);
}

void ArchiveInfoManager::SetSkillPoint(int value) {
    if (value <= SkillPoint()) return;
    State().mSkillPoint = std::to_string(value);
    engine::Prefs::SetString(CURRENT_ARCHIVEMENT_SKILL_POINT, State().mSkillPoint);
}

void ArchiveInfoManager::AddSkillPoint(int count) {
    engine::Log("Add skill point : " + std::to_string(count));
    // A negative count gives a sum below the total, which SetSkillPoint ignores.
    SetSkillPoint(content::SaturatingAdd(count, SkillPoint()));
    const ArchiveInfo& rank = GetCurrentArchivement();
    if (rank.Id() == ArchiveInfoData::RANK_10) return;
    auto chapters = ChapterInfoData::datas();
    // Starts from 0 because one award can skip ranks: going from 0 to 5000 points reaches index 2
    // and opens chapters 0, 1 and 2.
    for (int c = 0; c <= rank.Id(); ++c) {
        chapters[c].UnlockChapterImmidietly(std::nullopt);
        engine::Log("Unlock chapter : " + chapters[c].NameString());
    }
}

ArchiveInfo* ArchiveInfoManager::FindBySkillPoint(int skillPoint) {
    auto ranks = ArchiveInfoData::datas();
    // Highest threshold first: 5000 fails 8000 at index 3 and stops at index 2 (4000). Only a
    // negative total matches nothing, as the first threshold is 0.
    for (int i = ArchiveInfoData::_ID_MAX - 1; i >= 0; --i) {
        if (ranks[i].SkillPoint() <= skillPoint) return &ranks[i];
    }
    return nullptr;
}

ArchiveInfo& ArchiveInfoManager::GetCurrentArchivement() {
    ArchiveInfo* rank = FindBySkillPoint(SkillPoint());
    if (!rank) return ArchiveInfoData::datas()[ArchiveInfoData::RANK_1];
    PlatformUtil::Instance()->Push_SetArchiveIndex(rank->Id());
    return *rank;
}

ArchiveInfo& ArchiveInfoManager::GetArchivementBySkillPoint(int skillPoint) {
    ArchiveInfo* rank = FindBySkillPoint(skillPoint);
    return rank ? *rank : ArchiveInfoData::datas()[ArchiveInfoData::RANK_1];
}

ArchiveInfo* ArchiveInfoManager::GetArchivementById(int id) {
    return ArchiveInfoData::GetById(id);
}

int ArchiveInfoManager::PassCount() {
    int passed = 0;
    for (const auto& rank : ArchiveInfoData::datas()) passed += rank.IsObtainedByExam() ? 1 : 0;
    return passed;
}
