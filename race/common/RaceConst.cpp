/*
 * Keeps the tutorial flags in the preference store and decides from them whether a level still
 * shows its tutorial. The getters and setters share two helpers, so the stored form is defined in
 * one place. IsNewGuideLevel passes the selected level's id to IsNewGuideLevelId, which reads the
 * flag afresh on each call.
 */
#include "race/common/RaceConst.h"

#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/store/Prefs.h"

namespace RaceConst {
namespace {
bool ReadFlag(const char* key) {
    return engine::Prefs::GetInt(key, 0) != 0;
}
void WriteFlag(const char* key, bool done) {
    engine::Prefs::SetInt(key, done ? 1 : 0);
}
}  // namespace

bool GuideFinished_LEVEL_11() {
    return ReadFlag(KEY_LEVEL11);
}
void SetGuideFinished_LEVEL_11(bool done) {
    WriteFlag(KEY_LEVEL11, done);
}
bool GuideFinished_LEVEL_12() {
    return ReadFlag(KEY_LEVEL12);
}
void SetGuideFinished_LEVEL_12(bool done) {
    WriteFlag(KEY_LEVEL12, done);
}
bool GuideFinished_LEVEL_13() {
    return ReadFlag(KEY_LEVEL13);
}
void SetGuideFinished_LEVEL_13(bool done) {
    WriteFlag(KEY_LEVEL13, done);
}
bool GuideFinished_LEVEL_23() {
    return ReadFlag(KEY_LEVEL23);
}
void SetGuideFinished_LEVEL_23(bool done) {
    WriteFlag(KEY_LEVEL23, done);
}
bool GuideFinished_LEVEL_34() {
    return ReadFlag(KEY_LEVEL34);
}
void SetGuideFinished_LEVEL_34(bool done) {
    WriteFlag(KEY_LEVEL34, done);
}

bool IsNewGuideLevel() {
    const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo();
    // With no level selected the answer is false.
    return level && IsNewGuideLevelId(level->Id());
}

bool IsNewGuideLevelId(int levelId) {
    // The flags for 12, 23 and 34 are not consulted here, so setting them does not change the
    // answer.
    if (levelId == 0) return !GuideFinished_LEVEL_11();
    if (levelId == 2) return !GuideFinished_LEVEL_13();
    return false;
}

}  // namespace RaceConst
