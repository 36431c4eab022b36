/*
 * Holds the player's profile in static fields and passes changes on to the preference store.
 * LoadData fills the fields once, asking the platform for device defaults first and starting the
 * catalogue's managers last, so both services must be available by then. Coins and N2O stay as
 * decimal text: ParseBalance turns them into numbers on each read, and StoreBalance clamps and
 * writes them. Other loaded values get their setters from two macros, apart from the nickname,
 * which also goes to the push service. The rating and the per-record flags have no field here and
 * go straight to the store.
 */
#include "profile/GameSettings.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "profile/Constant.h"
#include "profile/GameData.h"
#include "profile/Utf8.h"
#include "profile/Utils.h"
#include "profile/services/CatalogueServices.h"
#include "profile/services/ProfilePlatform.h"

using engine::Prefs;

namespace {

// The first row of the level table: the furthest level of a new player.
constexpr int FIRST_LEVEL_GID = 20001;
// An index counted from 0, not a number of pages: pages 0 to 8 make nine.
constexpr int LAST_LEVEL_PAGE = 8;

// Saturates instead of wrapping: 2147483648 becomes 2147483647. It helps only if the caller
// widened to 64 bits before adding, since an int sum would already have overflowed.
int ClampToInt(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Any value other than TRUE is written as FALSE, so a caller's 0 is stored as -1.
int TruthValue(int truth) {
    return truth == Constant::TRUE ? Constant::TRUE : Constant::FALSE;
}

// Only a stored FALSE (-1) reads as false. A stored 0 therefore reads as true, which is why
// writers pass their argument through TruthValue first.
bool ReadFlag(const std::string& key, int def) {
    return Prefs::GetInt(key, def) != Constant::FALSE;
}

// Looked up again on each use; no reference is kept here.
services::ProfilePlatform& Platform() {
    return services::Registered<services::ProfilePlatform>::Get();
}

// The device model as a nickname: well-formed UTF-8 of at most HERO_NAME_MAX_CHARS characters (not bytes, so a
// Chinese model name is cut between characters).
std::string DefaultNickname(const std::optional<std::string>& model) {
    // Only a missing model takes the fallback name. A model that is present but empty goes on and
    // gives an empty nickname.
    if (!model) return Constant::VAL_DEFAULT_HERO_NAME;
    std::string name = utf8::Sanitize(*model);
    const std::size_t bytes = utf8::PrefixBytes(name, GameSettings::HERO_NAME_MAX_CHARS);
    // The cut is measured on the sanitized copy, so the byte count fits the string being resized.
    // With a limit of 20, a name of 25 Chinese characters at 3 bytes each is cut from 75 bytes to
    // 60. With npos the name stays whole.
    if (bytes != std::string::npos) name.resize(bytes);
    return name;
}

}  // namespace

void GameSettings::LoadData() {
    // Makes repeated calls harmless: a second pass would overwrite the fields and start the
    // managers again.
    if (isLoaded) return;
    // The platform is asked for both defaults on every load, before their keys are read.
    const std::string phoneModelDefault = Platform().GetPhoneModel();
    // Optional, so that a device giving no model can be told apart from one giving an empty text.
    const std::optional<std::string> deviceModel = Platform().Sys_GetModel();

    // From here on fields are assigned directly, not through setters, so a default used for a
    // missing key is not written back by this code. The nickname below is the exception. Each key
    // must be the one the field's setter writes.
    dailyCheckinAutoAlert = Prefs::GetInt(Constant::KEY_DAILY_CHECKIN_AUTO_ALERT, Constant::TRUE);
    isFirstGame = Prefs::GetInt(Constant::KEY_IS_FIRST_GAME, Constant::TRUE);
    controlWay = Prefs::GetInt(Constant::KEY_CONTROL_WAY, ControlWayEnum::DEFAULT);
    driveView = Prefs::GetInt(Constant::KEY_DRIVE_VIEW, DriveViewEnum::DEFAULT);
    musicSwitch = Prefs::GetInt(Constant::KEY_MUSIC_SWITCH, SwitchEnum::DEFAULT);
    soundSwitch = Prefs::GetInt(Constant::KEY_SOUND_SWITCH, SwitchEnum::DEFAULT);
    fluencySwitch = Prefs::GetInt(Constant::KEY_FLUENCY_SWITCH, 0);
    heroHead = Prefs::GetString(Constant::KEY_HERO_HEAD, Constant::VAL_HERO_HEAD_DEFAULT);
    // Balances are loaded as text and not checked here; an unreadable one is noticed at the first
    // CountCoin or CountN2O. A new profile starts with the text "10000" for coins and "5" for N2O.
    countCoin = Prefs::GetString(Constant::KEY_COUNT_COIN, std::to_string(GameData::VAL_INIT_COIN));
    countN2O = Prefs::GetString(Constant::KEY_COUNT_N2O, std::to_string(GameData::VAL_INIT_N2O));
    phoneModel = Prefs::GetString(Constant::KEY_PHONE_MODEL, phoneModelDefault);
    firstLaunchTime = Prefs::GetString(Constant::KEY_FIRST_LAUNCH_TIME, "");
    launchTime = Prefs::GetString(Constant::KEY_LAUNCH_TIME, ZERO_TIME);
    signInDataTime = Prefs::GetString(Constant::KEY_SIGNIN_DATE_TIME, ZERO_TIME);
    countSignIn = Prefs::GetInt(Constant::KEY_COUNT_SIGNIN, 0);
    countSigninContinue = Prefs::GetInt(Constant::KEY_COUNT_SIGNIN_CONTINUE, 0);
    countMedal = Prefs::GetInt(Constant::KEY_COUNT_MEDAL, 0);
    // The default -1 cannot be mistaken for a level id such as 20001.
    anyRaceLevelPassed = Prefs::GetInt(Constant::KEY_ANY_RACE_LEVEL_PASSED, -1);
    maxRaceLevelPassed = Prefs::GetInt(Constant::KEY_MAX_RACE_LEVEL_PASSED, FIRST_LEVEL_GID);
    indexNormalLevelPage = Prefs::GetInt(Constant::KEY_INDEX_LEVEL_PAGE, 0);
    indexLevelItem = Prefs::GetInt(Constant::KEY_INDEX_LEVEL_ITEM, 0);
    indexExamPage = Prefs::GetInt(Constant::KEY_INDEX_EXAM_ITEM, 0);
    chapterNew = Prefs::GetString(Constant::KEY_CHAPTER_NEW, "");
    indexCarItem = Prefs::GetInt(Constant::KEY_INDEX_CAR_ITEM, 0);
    // The first nickname is the device model as the device gives it, cut to the nickname's limit (the server
    // refuses a longer one, so a phone with a long model name could never register); a device that gives none at
    // all gets the fallback name. The setter stores it and tells the push service, on every load.
    SetHeroName(Prefs::GetString(Constant::KEY_HERO_NAME, DefaultNickname(deviceModel)));
    avatarIndex = Prefs::GetInt(Constant::AVATAR_INDEX, 0);
    // A profile without this key starts with the full number of days, unlike the 0 the field holds
    // before loading.
    loginDayCount = Prefs::GetInt(Constant::LOGIN_DAY_COUNT, Constant::LOGIN_DAY_COUNT_MAX);
    realName = Prefs::GetString(Constant::KEY_HERO_REAL_NAME, "");
    phoneNumber = Prefs::GetString(Constant::KEY_HERO_PHONE_NUMBER, "");
    hasPopup = Prefs::GetInt(Constant::KEY_HERO_HAS_WRITE, 0);

    // Runs after the fields are filled, so managers that read the profile while starting find
    // loaded values.
    services::Registered<services::CatalogueServices>::Get().StartManagers();
    // Set last, so code testing the flag does not see a half-filled profile.
    isLoaded = true;
}

void GameSettings::CheckGravitySensor() {
    // Works as a latch: after one non-zero reading the sensor is no longer polled, and a later
    // all-zero reading does not switch tilt off again.
    if (gravitySensorEnable) return;
    const engine::Vector3 a = engine::Input::acceleration();
    // Exactly zero on all three axes is what a device without the sensor reports.
    if (a.x != 0.f || a.y != 0.f || a.z != 0.f) gravitySensorEnable = true;
}

// Clears the fields only; the preference store keeps its keys. A field added to the class must be
// added here too, or its value carries over from one test to the next.
void GameSettings::ResetForTests() {
    isLoaded = false;
    protocolVer = 1002;
    gravitySensorEnable = false;
    loginDayCount = avatarIndex = dailyCheckinAutoAlert = isFirstGame = mainCarId = 0;
    controlWay = driveView = musicSwitch = soundSwitch = fluencySwitch = 0;
    countCoin.clear();
    countN2O.clear();
    heroName.clear();
    realName.clear();
    phoneNumber.clear();
    hasPopup = 0;
    heroHead.clear();
    phoneModel.clear();
    firstLaunchTime.clear();
    launchTime.clear();
    signInDataTime.clear();
    countSignIn = countSigninContinue = countMedal = 0;
    indexNormalLevelPage = indexExamPage = indexLevelItem = indexCarItem = 0;
    anyRaceLevelPassed = maxRaceLevelPassed = 0;
    chapterNew.clear();
    // Forgetting the logged texts lets the same bad balance be logged again in the next test.
    badCoinText.reset();
    badN2OText.reset();
}

// ---- Balances ------------------------------------------------------------------------------------------------

int GameSettings::ParseBalance(const std::string& text, const char* key, std::optional<std::string>& lastBad) {
    // from_chars takes no leading spaces or plus sign and reports overflow instead of wrapping.
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up: "12a" stops at the "a" and counts as unreadable, as do the
    // empty text and "99999999999", which does not fit an int.
    if (!text.empty() && ec == std::errc() && end == last) return value;
    // lastBad starts without a value, which differs even from the empty text, so an empty balance
    // is logged once too. A good read does not clear it, so only a different bad text is logged
    // next.
    if (lastBad != text) {
        engine::Log(std::string("GameSettings: the stored ") + key + " is not a whole number, read as 0");
        lastBad = text;
    }
    return 0;
}

// The one place a balance is written, which keeps field and store in the same canonical form. The
// value arrives in 64 bits so that the clamp sees the true sum.
void GameSettings::StoreBalance(std::string& field, const char* key, std::int64_t value) {
    field = std::to_string(ClampToInt(value));
    Prefs::SetString(key, field);
}

int GameSettings::CountCoin() {
    return ParseBalance(countCoin, Constant::KEY_COUNT_COIN, badCoinText);
}

void GameSettings::SetCountCoin(int value) {
    StoreBalance(countCoin, Constant::KEY_COUNT_COIN, value);
}

void GameSettings::AddCountCoin(int count) {
    // With 2147483647 coins, adding 1 stores 2147483647 again. An unreadable balance counts as 0,
    // so adding 50 replaces the bad text with "50".
    StoreBalance(countCoin, Constant::KEY_COUNT_COIN, static_cast<std::int64_t>(CountCoin()) + count);
}

bool GameSettings::SubCountCoin(int count) {
    // Read once, so the test and the subtraction use the same number. A balance of 100 pays a
    // price of 100 and leaves 0, while a price of 101 is refused.
    const int balance = CountCoin();
    if (balance < count) return false;
    StoreBalance(countCoin, Constant::KEY_COUNT_COIN, static_cast<std::int64_t>(balance) - count);
    return true;
}

int GameSettings::CountN2O() {
    return ParseBalance(countN2O, Constant::KEY_COUNT_N2O, badN2OText);
}

void GameSettings::SetCountN2O(int value) {
    StoreBalance(countN2O, Constant::KEY_COUNT_N2O, value);
}

void GameSettings::AddCountN2O(int count) {
    // Same path as the coins, but with its own key and its own last-logged text, so a bad N2O text
    // does not silence the log for coins.
    StoreBalance(countN2O, Constant::KEY_COUNT_N2O, static_cast<std::int64_t>(CountN2O()) + count);
}

bool GameSettings::SubCountN2O(int count) {
    const int stock = CountN2O();
    if (stock < count) return false;
    StoreBalance(countN2O, Constant::KEY_COUNT_N2O, static_cast<std::int64_t>(stock) - count);
    return true;
}

// ---- Plain accessor pairs -----------------------------------------------------------------------------------

#define RINGROAD_INT_SETTER(Name, field, key) \
    void GameSettings::Set##Name(int value) { \
        field = value;                        \
        Prefs::SetInt(key, value);            \
    }
// Like the integer form, it stores without checking the range or whether the value changed.
#define RINGROAD_TEXT_SETTER(Name, field, key)               \
    void GameSettings::Set##Name(const std::string& value) { \
        field = value;                                       \
        Prefs::SetString(key, value);                        \
    }

// Each line expands to one setter declared in the header. The key must match the one LoadData
// reads into the same field, or the choice is lost at the next start.
RINGROAD_INT_SETTER(DailyCheckinAutoAlert, dailyCheckinAutoAlert, Constant::KEY_DAILY_CHECKIN_AUTO_ALERT)
RINGROAD_INT_SETTER(IsFirstGame, isFirstGame, Constant::KEY_IS_FIRST_GAME)
RINGROAD_INT_SETTER(ControlWay, controlWay, Constant::KEY_CONTROL_WAY)
RINGROAD_INT_SETTER(DriveView, driveView, Constant::KEY_DRIVE_VIEW)
RINGROAD_INT_SETTER(MusicSwitch, musicSwitch, Constant::KEY_MUSIC_SWITCH)
RINGROAD_INT_SETTER(SoundSwitch, soundSwitch, Constant::KEY_SOUND_SWITCH)
RINGROAD_INT_SETTER(FluencySwitch, fluencySwitch, Constant::KEY_FLUENCY_SWITCH)
RINGROAD_INT_SETTER(HasPopup, hasPopup, Constant::KEY_HERO_HAS_WRITE)
RINGROAD_INT_SETTER(AvatarIndex, avatarIndex, Constant::AVATAR_INDEX)
RINGROAD_INT_SETTER(LoginDayCount, loginDayCount, Constant::LOGIN_DAY_COUNT)
RINGROAD_INT_SETTER(CountSignIn, countSignIn, Constant::KEY_COUNT_SIGNIN)
RINGROAD_INT_SETTER(CountSigninContinue, countSigninContinue, Constant::KEY_COUNT_SIGNIN_CONTINUE)
RINGROAD_INT_SETTER(CountMedal, countMedal, Constant::KEY_COUNT_MEDAL)
RINGROAD_INT_SETTER(IndexNormalLevelPage, indexNormalLevelPage, Constant::KEY_INDEX_LEVEL_PAGE)
RINGROAD_INT_SETTER(IndexExamPage, indexExamPage, Constant::KEY_INDEX_EXAM_ITEM)
RINGROAD_INT_SETTER(IndexLevelItem, indexLevelItem, Constant::KEY_INDEX_LEVEL_ITEM)
RINGROAD_INT_SETTER(IndexCarItem, indexCarItem, Constant::KEY_INDEX_CAR_ITEM)
RINGROAD_INT_SETTER(AnyRaceLevelPassed, anyRaceLevelPassed, Constant::KEY_ANY_RACE_LEVEL_PASSED)
RINGROAD_INT_SETTER(MaxRaceLevelPassed, maxRaceLevelPassed, Constant::KEY_MAX_RACE_LEVEL_PASSED)
RINGROAD_INT_SETTER(MainCarId, mainCarId, Constant::KEY_MAIN_CAR_ID)
RINGROAD_TEXT_SETTER(RealName, realName, Constant::KEY_HERO_REAL_NAME)
RINGROAD_TEXT_SETTER(PhoneNumber, phoneNumber, Constant::KEY_HERO_PHONE_NUMBER)
RINGROAD_TEXT_SETTER(HeroHead, heroHead, Constant::KEY_HERO_HEAD)
RINGROAD_TEXT_SETTER(PhoneModel, phoneModel, Constant::KEY_PHONE_MODEL)
RINGROAD_TEXT_SETTER(FirstLaunchTime, firstLaunchTime, Constant::KEY_FIRST_LAUNCH_TIME)
RINGROAD_TEXT_SETTER(LaunchTime, launchTime, Constant::KEY_LAUNCH_TIME)
RINGROAD_TEXT_SETTER(SignInDataTime, signInDataTime, Constant::KEY_SIGNIN_DATE_TIME)
RINGROAD_TEXT_SETTER(ChapterNew, chapterNew, Constant::KEY_CHAPTER_NEW)

#undef RINGROAD_INT_SETTER
#undef RINGROAD_TEXT_SETTER

void GameSettings::SetHeroName(const std::string& value) {
    // Written out by hand because of its third step, the push service. The name is taken as given;
    // the cut to the character limit is made in DefaultNickname, for the default only.
    heroName = value;
    Prefs::SetString(Constant::KEY_HERO_NAME, value);
    Platform().Push_SetUserName(value);
}

int GameSettings::ControlWay() {
    // This getter can write to the store. Call it after LoadData: before that controlWay is 0,
    // which equals GRAVITY, and the call would store KEY over the player's choice.
    // CheckGravitySensor also needs its chance to see a reading first, or a stored tilt choice is
    // replaced.
    if (!gravitySensorEnable && controlWay == ControlWayEnum::GRAVITY) SetControlWay(ControlWayEnum::KEY);
    return controlWay;
}

int GameSettings::IsRated() {
    // No field stands behind this value, so it does not depend on LoadData.
    return Prefs::GetInt(Constant::KEY_RATED, 0);
}

void GameSettings::SetIsRated(int value) {
    Prefs::SetInt(Constant::KEY_RATED, value);
}

void GameSettings::AddCountMedal(int count) {
    // The sum is widened before the clamp, then goes through the setter so that field and store
    // change together.
    SetCountMedal(ClampToInt(static_cast<std::int64_t>(countMedal) + count));
}

// ---- Pages ----------------------------------------------------------------------------------------------------

void GameSettings::AddIndexLevelPage() {
    // From page 8 this stores 9 and then 0. The clamp matters only for a stored page at the int
    // limit, which stays there and then wraps to 0.
    SetIndexLevelPage(ClampToInt(static_cast<std::int64_t>(IndexLevelPage()) + 1));
    if (IndexLevelPage() > LAST_LEVEL_PAGE) SetIndexLevelPage(0);
}

void GameSettings::SubIndexLevelPage() {
    SetIndexLevelPage(ClampToInt(static_cast<std::int64_t>(IndexLevelPage()) - 1));
    // From page 0 the step gives -1, which becomes 8.
    if (IndexLevelPage() < 0) SetIndexLevelPage(LAST_LEVEL_PAGE);
}

void GameSettings::AddIndexExamPage() {
    // Asked on each step, as the number of exam levels comes from the catalogue and is not a
    // constant here.
    const int exams = services::Registered<services::CatalogueServices>::Get().ExamLevelCount();
    SetIndexExamPage(ClampToInt(static_cast<std::int64_t>(IndexExamPage()) + 1));
    // Uses >= because exams is a count, where the level pages compare with a last index. With 5
    // exam levels, page 4 steps to 5 and wraps to 0.
    if (IndexExamPage() >= exams) SetIndexExamPage(0);
}

void GameSettings::SubIndexExamPage() {
    const int exams = services::Registered<services::CatalogueServices>::Get().ExamLevelCount();
    SetIndexExamPage(ClampToInt(static_cast<std::int64_t>(IndexExamPage()) - 1));
    // With 5 exam levels, page 0 steps to -1 and wraps to 4.
    if (IndexExamPage() < 0) SetIndexExamPage(exams - 1);
}

// ---- Time -------------------------------------------------------------------------------------------------------

std::int64_t GameSettings::NowSecondsSinceYearOne() {
    // Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
    constexpr std::int64_t YEAR_ONE_TO_UNIX = 62135596800;
    // The clock gives UTC seconds; localtime_r is called only for the zone's offset, daylight
    // saving included. At Unix time 0 in a zone 8 hours ahead, the result is 0 + 28800 +
    // 62135596800 = 62135625600. The value therefore jumps when the device's zone changes.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::int64_t>(now) + local.tm_gmtoff + YEAR_ONE_TO_UNIX;
}

bool GameSettings::IsNewUser() {
    std::int64_t first = 0;
    const char* begin = firstLaunchTime.data();
    const char* end = firstLaunchTime.data() + firstLaunchTime.size();
    auto [stop, ec] = std::from_chars(begin, end, first);
    // Before LoadData, or before the first launch is recorded, the text is empty and the answer is
    // false.
    if (firstLaunchTime.empty() || ec != std::errc() || stop != end) return false;
    // Both sides count local seconds from the same origin, so the difference is elapsed time in
    // seconds. Exactly 86400, one day, still gives false.
    return NowSecondsSinceYearOne() - first > 86400;
}

// ---- Per-record flags ---------------------------------------------------------------------------------------

bool GameSettings::GetLevelNew(int levelId) {
    // With TRUE as default, a level whose key was never written counts as new.
    return ReadFlag(Constant::GetKeyLevelNew(levelId), Constant::TRUE);
}

bool GameSettings::GetLevelNewUnlock(int levelId) {
    return ReadFlag(Constant::GetKeyLevelNewUnlock(levelId), Constant::TRUE);
}

void GameSettings::SetLevelNewUnlock(int levelId, int truth) {
    Prefs::SetInt(Constant::GetKeyLevelNewUnlock(levelId), TruthValue(truth));
}

bool GameSettings::GetLevelLocked(int levelId) {
    // A missing key means locked, so a level stays closed until FALSE is stored under its key.
    // Chapters below follow the same rule.
    return ReadFlag(Constant::GetKeyLevelLocked(levelId), Constant::TRUE);
}

bool GameSettings::GetChapterLocked(int chapterId) {
    return ReadFlag(Constant::GetKeyChapterLocked(chapterId), Constant::TRUE);
}

int GameSettings::GetIndexCarPaint(int carId) {
    return Prefs::GetInt(Constant::GetKeyCarPaintIndex(carId), 0);
}

void GameSettings::SetIndexCarPaint(int carId, int index) {
    Prefs::SetInt(Constant::GetKeyCarPaintIndex(carId), index);
}

void GameSettings::SetCarLocked(int carId, int truth) {
    Prefs::SetInt(Constant::GetKeyCarLocked(carId), TruthValue(truth));
}

void GameSettings::UnlockCar(int carId) {
    // The 0 is not stored as such: TruthValue turns it into FALSE, the one value that reads as
    // unlocked.
    SetCarLocked(carId, 0);
}

bool GameSettings::GetPaintLocked(int paintId, bool paintIsLocked) {
    // The record's answer comes first, so a lock flag left in the store cannot close a paint that
    // is not lockable.
    if (!paintIsLocked) return false;
    return ReadFlag(Constant::GetKeyCarPaintLocked(paintId), Constant::TRUE);
}

int GameSettings::GetLevelPlayCount(int levelId) {
    return Prefs::GetInt(Constant::GetKeyLevelPlayCount(levelId), 0);
}

void GameSettings::SetLevelPlayCount(int levelId, int count) {
    Prefs::SetInt(Constant::GetKeyLevelPlayCount(levelId), count);
}

void GameSettings::AddLevelPlayCount(int levelId) {
    // Read, widened, clamped and stored in one go; at the int limit the count stays put.
    SetLevelPlayCount(levelId, ClampToInt(static_cast<std::int64_t>(GetLevelPlayCount(levelId)) + 1));
}

std::string GameSettings::GetLevelPlayCountFormat(int levelId) {
    // Works on a copy, so the stored count keeps its exact value. The tests must run from the
    // highest limit down, or 40 would already match the test for more than 5 and show as 10. A
    // count of 7 gives "10", 11 gives "20" and 3 gives "03".
    int count = GetLevelPlayCount(levelId);
    if (count > 30) {
        count = 30;
    } else if (count > 10) {
        count = 20;
    } else if (count > 5) {
        count = 10;
    }
    return Utils::FormatDoubleDigit(count);
}

int GameSettings::GetLevelFirstPass(int levelId) {
    // Returns the stored int, not a bool, and FALSE is -1, which C++ treats as true in a
    // condition. Callers must compare it with Constant::TRUE.
    return Prefs::GetInt(Constant::GetKeyLevelFirstPass(levelId), Constant::FALSE);
}

void GameSettings::SetLevelFirstPass(int levelId, int truth) {
    Prefs::SetInt(Constant::GetKeyLevelFirstPass(levelId), TruthValue(truth));
}
