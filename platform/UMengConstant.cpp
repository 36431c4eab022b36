/*
 * Turns moments in the game into analytics events and makes sure the first-run ones go out a
 * single time. A check usually claims its stored flag through TakeFlag and then sends through
 * OnEvent, which hands over to PlatformUtil. Steps that measure loading share one start time: a
 * click-side check sets it with Mark and the arrival-side check reads it through GetLoadTime, so
 * the click has to come first. The drift check works instead from a copy of its flag in memory,
 * filled once by EnsureLoaded.
 */
#include "platform/UMengConstant.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "engine/store/Prefs.h"
#include "platform/PlatformUtil.h"
#include "profile/Constant.h"
#include "profile/Format.h"
#include "profile/GameSettings.h"

namespace {

// The guard of every once-only event: the flag reads 1 until the event is sent. It is stored -1 before anything is
// sent, so the events go out at most once even if sending does nothing (the desktop only logs them).
bool TakeFlagNow(const std::string& key) {
    // Any stored value other than 1 counts as already sent. On a fresh installation the first call
    // reads 1, stores -1 and returns true; the second reads -1 and returns false.
    if (engine::Prefs::GetInt(key, Constant::TRUE) != Constant::TRUE) return false;
    engine::Prefs::SetInt(key, Constant::FALSE);
    return true;
}

void Send(const char* eventId, const std::string& label) {
    UMengConstant::OnEvent(eventId, label);
}

}  // namespace

bool UMengConstant::TakeFlag(const std::string& key) {
    // Loads the in-memory drift flag before any stored flag is changed here.
    EnsureLoaded();
    return TakeFlagNow(key);
}

void UMengConstant::Once(const std::string& key, const char* eventId, const std::string& label) {
    // The label is built by the caller before this test, so its formatting happens even when
    // nothing is sent.
    if (TakeFlag(key)) Send(eventId, label);
}

// Two steps sent together, the second labelled with the load time measured once the flag is taken.
void UMengConstant::OnceWithLoadTime(const char* key, const char* endLabel, const char* timePattern) {
    if (!TakeFlag(key)) return;
    // Taken before the first send, so the time spent sending is not counted. With 7.2 seconds on
    // the car step, the labels are "42-Car_End" and "43-Car_07".
    const std::string loadTime = GetLoadTime();
    Send(EVENT_ID_STEP, endLabel);
    Send(EVENT_ID_STEP, Format(timePattern, loadTime));
}

double UMengConstant::Now() {
    // A clock set by a test takes the place of the system clock for Mark and GetLoadTime alike, so
    // both ends of a measurement use the same scale.
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void UMengConstant::Mark() {
    EnsureLoaded();
    // There is one start time for all steps, and a new mark overwrites the last. If the car click
    // follows the level click, a level arrival reported after both is measured from the car click.
    timeBegin = Now();
}

void UMengConstant::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    // Read once per process; from then on CheckFirstDrift trusts this copy.
    firstDrift = engine::Prefs::GetInt(Constant::KEY_IS_FIRST_DRIFT, Constant::TRUE);
}

void UMengConstant::SetClockForTests(std::function<double()> c) {
    clock = std::move(c);
}

void UMengConstant::ResetForTests() {
    timeBegin = 0;
    firstDrift = 1;
    // Makes the next use read the drift flag again. The flags in the preference store are left
    // alone, so a test that wants events sent again must clear those itself.
    loaded = false;
    clock = nullptr;
}

// ---- Forwarders ------------------------------------------------------------------------------------------------

void UMengConstant::OnEvent(const PlatformText& eventId, const PlatformText& label) {
    // Send also passes through here, so the drift flag is loaded even for checks that do not call
    // TakeFlag.
    EnsureLoaded();
    PlatformUtil::OnEvent(eventId, label);
}
void UMengConstant::StartLevel(const PlatformText& level) {
    PlatformUtil::StartLevel(level);
}
void UMengConstant::FailLevel(const PlatformText& level) {
    PlatformUtil::FailLevel(level);
}
void UMengConstant::FinishLevel(const PlatformText& level) {
    PlatformUtil::FinishLevel(level);
}
void UMengConstant::SetPlayerLevel(int level) {
    PlatformUtil::SetPlayerLevel(level);
}
void UMengConstant::Buy(const PlatformText& item, int number, double price) {
    PlatformUtil::Buy(item, number, price);
}
void UMengConstant::Use(const PlatformText& item, int number, double price) {
    PlatformUtil::Use(item, number, price);
}
void UMengConstant::Bonus(const PlatformText& item, int number, double price, int trigger) {
    PlatformUtil::Bonus(item, number, price, trigger);
}
void UMengConstant::Resume() {
    // PlatformUtil::Resume and Pause have empty bodies, so these two forwarders currently have no
    // effect.
    PlatformUtil::Resume();
}
void UMengConstant::Pause() {
    PlatformUtil::Pause();
}
void UMengConstant::FlushData() {
    PlatformUtil::FlushData();
}
PlatformText UMengConstant::GetConfigParams(const std::string& key, bool appendChannel) {
    return PlatformUtil::GetConfigParams(key, appendChannel);
}

// ---- Once-only events ------------------------------------------------------------------------------------------

void UMengConstant::CheckFirstLaunch() {
    Mark();
    // One flag covers both events, so they are claimed together.
    if (!TakeFlag(Constant::KEY_IS_FIRST_LAUNCH)) return;
    Send(EVENT_ID_STEP, VAL_STEP_START);
    Send(EVENT_ID_VISIT, VAL_VISIT_START);
}

void UMengConstant::CheckFirstMainView() {
    // The main view has two flags, one for the Step event here and one for the Visit event below;
    // claiming one leaves the other unsent.
    Once(Constant::KEY_IS_FIRST_MAIN_VIEW, EVENT_ID_STEP, VAL_STEP_IDLE);
}
void UMengConstant::CheckFirstVisitMainView() {
    Once(Constant::KEY_IS_FIRST_VISIT_MAIN_VIEW, EVENT_ID_VISIT, VAL_VISIT_IDLE);
}
void UMengConstant::CheckFirstSettingView() {
    Once(Constant::KEY_IS_FIRST_SETTING_VIEW, EVENT_ID_VISIT, VAL_VISIT_SETUP);
}
void UMengConstant::CheckFirstPersonalView() {
    Once(Constant::KEY_IS_FIRST_PERSONAL_VIEW, EVENT_ID_VISIT, VAL_VISIT_PERSON);
}

void UMengConstant::CheckFirstPersonalHeadChange(int avatarBefore) {
    // Compared before the flag is touched, so leaving the avatar unchanged does not use up the
    // single event. The caller must note the index before the edit and call this after it.
    if (GameSettings::AvatarIndex() == avatarBefore) return;
    Once(Constant::KEY_IS_FIRST_CHANGE_HEAD, EVENT_ID_VISIT, VAL_VISIT_HEAD);
}

void UMengConstant::CheckFirstPersonalNameChange(const std::string& nameBefore) {
    // Same order as for the avatar: an unchanged name must not spend the flag.
    if (GameSettings::HeroName() == nameBefore) return;
    Once(Constant::KEY_IS_FIRST_CHANGE_NAME, EVENT_ID_VISIT, VAL_VISIT_NAME);
}

void UMengConstant::CheckFirstServiceView() {
    Once(Constant::KEY_IS_FIRST_SERVICE_VIEW, EVENT_ID_VISIT, VAL_VISIT_SERVICE);
}
void UMengConstant::CheckFirstHelpView() {
    Once(Constant::KEY_IS_FIRST_HELP_VIEW, EVENT_ID_VISIT, VAL_VISIT_HELP);
}
void UMengConstant::CheckFirstAboutView() {
    Once(Constant::KEY_IS_FIRST_ABOUT_VIEW, EVENT_ID_VISIT, VAL_VISIT_ABOUT);
}
void UMengConstant::CheckFirstRankView() {
    Once(Constant::KEY_IS_FIRST_RANK_VIEW, EVENT_ID_VISIT, VAL_VISIT_RANK);
}
void UMengConstant::CheckFirstFeedbackView() {
    Once(Constant::KEY_IS_FIRST_FEEDBACK_VIEW, EVENT_ID_VISIT, VAL_VISIT_FEEDBACK);
}

void UMengConstant::CheckFirstClickLevel() {
    // Marked even when the click event was sent long ago, because CheckFirstIntoLevel has its own
    // flag and may still need a start time.
    Mark();
    Once(Constant::KEY_IS_FIRST_CLICK_LEVEL, EVENT_ID_STEP, VAL_STEP_SCENE_START);
}
void UMengConstant::CheckFirstIntoLevel() {
    // Relies on the mark from CheckFirstClickLevel; the car and loading pairs below work the same
    // way.
    OnceWithLoadTime(Constant::KEY_IS_FIRST_INTO_LEVEL, VAL_STEP_SCENE_END, VAL_STEP_SCENE_TIME);
}
void UMengConstant::CheckFirstClickCar() {
    Mark();
    Once(Constant::KEY_IS_FIRST_CLICK_CAR, EVENT_ID_STEP, VAL_STEP_CAR_START);
}
void UMengConstant::CheckFirstIntoCar() {
    OnceWithLoadTime(Constant::KEY_IS_FIRST_INTO_CAR, VAL_STEP_CAR_END, VAL_STEP_CAR_TIME);
}
void UMengConstant::CheckFirstClickLoading() {
    Mark();
    Once(Constant::KEY_IS_FIRST_CLICK_LOAD, EVENT_ID_STEP, VAL_STEP_LOAD_START);
}
void UMengConstant::CheckFirstIntoLoading() {
    OnceWithLoadTime(Constant::KEY_IS_FIRST_INTO_LOAD, VAL_STEP_LOAD_END, VAL_STEP_LOAD_TIME);
}

void UMengConstant::CheckFirstGarageView() {
    Once(Constant::KEY_IS_FIRST_GARAGE_VIEW, EVENT_ID_VISIT, VAL_VISIT_GARAGE);
}
void UMengConstant::CheckFirstExamView() {
    Once(Constant::KEY_IS_FIRST_EXAM_VIEW, EVENT_ID_VISIT, VAL_VISIT_EXAM);
}
void UMengConstant::CheckFirstLevelView() {
    Once(Constant::KEY_IS_FIRST_LEVEL_VIEW, EVENT_ID_VISIT, VAL_VISIT_LEVEL);
}
void UMengConstant::CheckFirstCarUpView() {
    Once(Constant::KEY_IS_FIRST_CAR_UP_VIEW, EVENT_ID_VISIT, VAL_VISIT_CAR_UP);
}
void UMengConstant::CheckFirstCarPaintView() {
    Once(Constant::KEY_IS_FIRST_COLOR, EVENT_ID_VISIT, VAL_VISIT_CAR_COLOR);
}
void UMengConstant::CheckFirstSwitch() {
    Once(Constant::KEY_IS_FIRST_SWITCH, EVENT_ID_VISIT, VAL_VISIT_SWITCH);
}

void UMengConstant::CheckFirstClickStart() {
    Mark();
    Once(Constant::KEY_IS_FIRST_CLICK_START, EVENT_ID_STEP, VAL_STEP_RACE_LOAD);
}
void UMengConstant::CheckFirstClickStartRace() {
    // This is the arrival side of the pair, in spite of "Click" in its name: it measures from the
    // mark set by CheckFirstClickStart.
    OnceWithLoadTime(Constant::KEY_IS_FIRST_CLICK_RACE_START, VAL_STEP_RACE_INTO, VAL_STEP_RACE_INTO_TIME);
}

void UMengConstant::CheckFirstIntoRaceAfterAnim(int levelGid) {
    Once(Constant::KEY_IS_FIRST_INTO_RACE_AFTER_ANIMATION, EVENT_ID_STEP, VAL_STEP_RACE_START);
    // The flag is shared by all levels, so the label records just the first level raced: level 3
    // gives "71-Play_3", and later levels send nothing.
    Once(Constant::KEY_IS_FIRST_INTO_RACE_PLAY, EVENT_ID_STEP, Format(VAL_STEP_RACE_PLAY_LEVEL, levelGid));
}

void UMengConstant::CheckFirstUseN2O() {
    Once(Constant::KEY_IS_FIRST_USE_N2O, EVENT_ID_VISIT, VAL_VISIT_N2O_USE);
}
void UMengConstant::CheckFirstSwitchControl() {
    Once(Constant::KEY_IS_FIRST_SWITCH_CONTROL, EVENT_ID_VISIT, VAL_VISIT_CONTROL);
}

void UMengConstant::CheckFirstDrift() {
    EnsureLoaded();
    // Once the event has been sent, a call costs one integer comparison and no access to the
    // store.
    if (firstDrift != Constant::TRUE) return;
    // Both copies are cleared before sending: this one stops repeats in the current run, the
    // stored one in later runs.
    firstDrift = Constant::FALSE;
    engine::Prefs::SetInt(Constant::KEY_IS_FIRST_DRIFT, Constant::FALSE);
    Send(EVENT_ID_VISIT, VAL_VISIT_DRIFT);
}

void UMengConstant::CheckFirstSwitchView() {
    Once(Constant::KEY_IS_FIRST_SWITCH_VIEW, EVENT_ID_VISIT, VAL_VISIT_VIEW);
}
void UMengConstant::CheckFirstPause() {
    Once(Constant::KEY_IS_FIRST_PAUSE, EVENT_ID_VISIT, VAL_VISIT_PAUSE);
}
void UMengConstant::CheckFirstCheckin() {
    Once(Constant::KEY_IS_FIRST_CHECKIN, EVENT_ID_VISIT, VAL_VISIT_CHECKIN);
}
void UMengConstant::CheckFirstEndRace(int) {
    Once(Constant::KEY_IS_FIRST_END_RACE, EVENT_ID_STEP, VAL_STEP_RACE_END);
}

void UMengConstant::CheckPassEventFirstPlay(int levelGid) {
    // The key contains the level, so each level has its own flag and its own single event; level 7
    // sends "7_Play".
    Once(Constant::GetKeyLevelFirstInto(levelGid), EVENT_ID_PASS, Format(VAL_PASS_RACE_INTO, levelGid));
}

void UMengConstant::CheckPassEventFirstPass(int levelGid, const std::string& countText) {
    // Claimed per level. For level 7 with countText "03" the labels are "7_Pass" and "7_PASS_03";
    // the count is whatever the caller passes on the first pass.
    if (!TakeFlag(Constant::GetKeyLevelFirstPass(levelGid))) return;
    Send(EVENT_ID_PASS, Format(VAL_PASS_RACE_PASS, levelGid));
    Send(EVENT_ID_PASS, Format(VAL_PASS_RACE_PASS_COUNT, levelGid, countText));
}

void UMengConstant::CheckFirstPassRace(int levelIndexId, int stars) {
    // This flag runs the other way round from those in TakeFlag: -1 means not yet passed, and 1
    // means done.
    if (GameSettings::GetLevelFirstPass(levelIndexId) != Constant::FALSE) return;
    GameSettings::SetLevelFirstPass(levelIndexId, Constant::TRUE);
    // Padded to two digits, so index 4 with 3 stars gives "04_Pass" and "04_Star3", unlike the
    // unpadded ids above.
    const std::string id = Format("{0:D2}", levelIndexId);
    Send(EVENT_ID_PASS, Format(VAL_PASS_RACE_PASS, id));
    Send(EVENT_ID_PASS, Format(VAL_PASS_RACE_PASS_COUNT, id, GameSettings::GetLevelPlayCountFormat(levelIndexId)));
    Send(EVENT_ID_PASS, Format(VAL_PASS_RACE_STAR, id, stars));
}

void UMengConstant::CheckHeadChange(int avatarIndex) {
    Send(EVENT_ID_HEAD, std::to_string(avatarIndex));
}

// ---- Measures --------------------------------------------------------------------------------------------------

std::string UMengConstant::GetLoadTime() {
    // Wall-clock time can be set back between mark and reading, which makes this negative. Without
    // any mark timeBegin is 0, so the system clock gives a huge value that the cap below turns
    // into 99.
    double seconds = Now() - timeBegin;
    // Capped before rounding, so a long wait such as 120 seconds reads "99" and the label never
    // grows to three digits.
    if (seconds > 99) seconds = 99;
    // nearbyint rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    const auto whole = static_cast<long long>(std::nearbyint(seconds));
    return Format("{0:D2}", whole);
}

int UMengConstant::ConvertFPS(float fps) {
    const double m = static_cast<double>(fps) - 1.0;
    // NaN must be caught here: it fails both comparisons and would reach the integer cast, which
    // is undefined for it. Negative rates and those below 11 end here too.
    if (std::isnan(m) || m < 10) return FPS_MIN;
    if (m >= 45) return FPS_MAX;  // the whole part is above 44
    // The fraction is cut before the integer division, so the result runs from 2 to 8. A rate of
    // 31 gives 30 / 5 = 6; 29.9 gives 28 / 5 = 5.
    return static_cast<int>(m) / 5;
}

std::string UMengConstant::FormatFPS(float lowest, float average) {
    // For example, lowest 24 and average 58 give buckets 4 and 8, so the text is "4_8".
    return std::to_string(ConvertFPS(lowest)) + "_" + std::to_string(ConvertFPS(average));
}
