/*
 * Holds the run-wide screen ratios and scene names, and builds the per-id preference keys.
 * SetScreenRatios fills the ratios that layout code such as AdapterAloneScript multiplies by. The
 * two scene switches record names in shared statics before loading, so the next scene can read
 * where it came from and, through the loading scene, where to go.
 */
#include "profile/Constant.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace {
// Adds no separator, so a prefix brings its own underscore: "LEVEL_NEW_" with 3 gives LEVEL_NEW_3.
std::string Key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}
}  // namespace

void Constant::SetScreenRatios(int width, int height) {
    // A window that has no size yet (minimised, or not mapped) would give ratios that are not numbers and spread
    // them into every layout; the last measured ratios stay instead.
    if (width <= 0 || height <= 0) {
        engine::Log("Constant: screen of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels not measured; the ratios stay as they were");
        return;
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // True when width / height exceeds 16:9. At 2400 x 1080, 1 > 0.8 holds, so ratioHeight is 0.8
    // and ratioFull 1.25. At 1440 x 1080, 1 > 1.33 fails, so ratioWidth and ratioFull are 0.75. An
    // exact 16:9 screen takes the else branch and gets 1 throughout.
    if (designHeight / h > designWidth / w) {
        // Wider than the design: full width, shorter height.
        ratioWidth = 1.0f;
        ratioHeight = h * designWidth / (w * designHeight);
        ratioChanged = ratioHeight;
    } else {
        ratioWidth = w * designHeight / (h * designWidth);
        ratioHeight = 1.0f;
        ratioChanged = ratioWidth;
    }
    ratioFull = (w / designWidth) / (h / designHeight);
}

std::string Constant::GetKeyLevelFirstInto(int levelId) {
    return Key("LEVEL_FIRST_INTO", levelId);
}
std::string Constant::GetKeyLevelFirstPass(int levelId) {
    return Key("LEVEL_FIRST_PASS_", levelId);
}
std::string Constant::GetKeyLevelPlayCount(int levelId) {
    return Key("LEVEL_PLAY_COUNT_", levelId);
}
std::string Constant::GetKeyLevelNew(int levelId) {
    return Key("LEVEL_NEW_", levelId);
}
std::string Constant::GetKeyLevelNewUnlock(int levelId) {
    return Key("LEVEL_NEW_UNLOCK_", levelId);
}
std::string Constant::GetKeyLevelLocked(int levelId) {
    return Key("LEVEL_LOCKED_", levelId);
}
std::string Constant::GetKeyChapterLocked(int chapterId) {
    return Key("CHAPTER_LOCKED_", chapterId);
}
std::string Constant::GetKeyCarLocked(int carId) {
    return Key("CAR_LOCKED_", carId);
}
std::string Constant::GetKeyCarPaintIndex(int carId) {
    return Key("CAR_PAINT_INDEX_", carId);
}
// Keyed by paint id, unlike the paint index above, which is keyed by car.
std::string Constant::GetKeyCarPaintLocked(int paintId) {
    return Key("CAR_PAINT_LOCKED_", paintId);
}

void Constant::ResetForTests() {
    ratioWidth = ratioHeight = ratioChanged = ratioFull = 1.0f;
    sceneNameLast.clear();
    sceneName2Load.clear();
}

void Constant::ReplaceSceneWithLoading(const std::string& sceneNameCurrent, const std::string& sceneNameNext) {
    if (!sceneNameCurrent.empty()) sceneNameLast = sceneNameCurrent;
    if (!sceneNameNext.empty()) sceneName2Load = sceneNameNext;
    engine::SceneManager::LoadScene(SCENE_NAME_LOADING);
}

// SceneName2Load is left alone, so a later ReplaceSceneWithLoading with an empty next name still
// goes to the scene named before.
void Constant::ReplaceScene(const std::string& sceneNameCurrent, const std::string& sceneNameNext) {
    if (!sceneNameCurrent.empty()) sceneNameLast = sceneNameCurrent;
    engine::SceneManager::LoadScene(sceneNameNext);
}
