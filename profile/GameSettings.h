// The player's profile: coins, N2O, nickname, avatar, sign-in counters, remembered pages, control and view choices,
// music and sound switches. Process-wide static state over the preference store, read once early in start-up
// (LoadData) with a default for every missing key; from then on every setter stores its one key at once. There is
// no batch save, no dirty tracking and no reload, and the profile never deletes a key.
//
// Texts that may be "none" are empty strings here: a text key that was never written reads as the empty text.
// Before LoadData every value is its zero (0, false, empty) except ProtocolVer; the profile does not load itself.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class GameSettings {
public:
    GameSettings() = delete;

    // Stored steering choice: GameSettings::ControlWayEnum::KEY reads as the stored int.
    struct ControlWayEnum {
        enum : int { KEY = 1, GRAVITY = 0, DEFAULT = 1 };
    };
    // Stored race camera view.
    struct DriveViewEnum {
        enum : int { STANDARD = 1, OVERLOOK = 0, DEFAULT = 1 };
    };
    // Stored music and sound switches.
    struct SwitchEnum {
        enum : int { ON = 1, OFF = 0, DEFAULT = 1 };
    };

    // The load has finished; the menus' coin refresher tests it before asking for the balances.
    static inline bool isLoaded = false;
    // Default of the date-time texts.
    static constexpr const char* ZERO_TIME = "01/01/2000 00:00:00";
    // The longest nickname, in characters: what the nickname field takes and the server accepts.
    static constexpr std::size_t HERO_NAME_MAX_CHARS = 20;

    // ---- Lifecycle -------------------------------------------------------------------------------------------
    // The one load per process: reads every profile key with its default (asking the platform for the device
    // model first), stores "hero_name" back through its setter, starts the catalogue's managers, then sets
    // isLoaded. A second call does nothing, even if the store changed meanwhile.
    static void LoadData();
    // Once per frame on the preload screen: the first non-zero accelerometer reading of the run enables tilt.
    static void CheckGravitySensor();
    // Back to the state before LoadData (tests only).
    static void ResetForTests();

    // ---- Balances: decimal texts in the store ("count_coin", "count_n2o"), parsed on every read ----------------
    // A stored text that is not a decimal 32-bit integer reads as 0 (with a log line); the store keeps it until the
    // next change. Sums are taken in 64 bits and held to the 32-bit range, so a balance never wraps.
    static int CountCoin();
    static void SetCountCoin(int value);
    static void AddCountCoin(int count);
    // False, with nothing changed or stored, when the balance is below count; a count of 0 always succeeds.
    static bool SubCountCoin(int count);
    static int CountN2O();
    static void SetCountN2O(int value);
    static void AddCountN2O(int count);
    static bool SubCountN2O(int count);

    // ---- Settings and flags (each setter stores its key at once) ------------------------------------------------
    static int DailyCheckinAutoAlert() { return dailyCheckinAutoAlert; }  // 1 remind, -1 do not
    static void SetDailyCheckinAutoAlert(int value);
    static int IsFirstGame() { return isFirstGame; }
    static void SetIsFirstGame(int value);
    // While no accelerometer reading has been seen in this run, a stored tilt choice is turned into buttons and
    // stored so.
    static int ControlWay();
    static void SetControlWay(int value);
    static int DriveView() { return driveView; }
    static void SetDriveView(int value);
    static int MusicSwitch() { return musicSwitch; }
    static void SetMusicSwitch(int value);
    static int SoundSwitch() { return soundSwitch; }
    static void SetSoundSwitch(int value);
    static int FluencySwitch() { return fluencySwitch; }
    static void SetFluencySwitch(int value);
    // An accelerometer reading other than zero was seen in this run; never stored.
    static bool GravitySensorEnable() { return gravitySensorEnable; }
    static void SetGravitySensorEnable(bool value) { gravitySensorEnable = value; }
    // Read and written straight through the store ("is_rated", default 0); 1 once the rating offer was taken.
    static int IsRated();
    static void SetIsRated(int value);
    // Online protocol version.
    static int ProtocolVer() { return protocolVer; }

    // ---- The player ----------------------------------------------------------------------------------------------
    static const std::string& HeroName() { return heroName; }
    // Also tells the platform's push service the new name.
    static void SetHeroName(const std::string& value);
    static const std::string& RealName() { return realName; }
    static void SetRealName(const std::string& value);
    static const std::string& PhoneNumber() { return phoneNumber; }
    static void SetPhoneNumber(const std::string& value);
    static int HasPopup() { return hasPopup; }  // the user-info dialog was completed
    static void SetHasPopup(int value);
    static const std::string& HeroHead() { return heroHead; }  // avatar picture name
    static void SetHeroHead(const std::string& value);
    static int AvatarIndex() { return avatarIndex; }
    static void SetAvatarIndex(int value);
    static const std::string& PhoneModel() { return phoneModel; }
    static void SetPhoneModel(const std::string& value);

    // ---- Sign-in and launch times ----------------------------------------------------------------------------
    static int LoginDayCount() { return loginDayCount; }  // sign-in days left
    static void SetLoginDayCount(int value);
    // Decimal seconds since 0001-01-01 00:00 local time, written by the preload screen; empty until then.
    static const std::string& FirstLaunchTime() { return firstLaunchTime; }
    static void SetFirstLaunchTime(const std::string& value);
    static const std::string& LaunchTime() { return launchTime; }
    static void SetLaunchTime(const std::string& value);
    static const std::string& SignInDataTime() { return signInDataTime; }
    static void SetSignInDataTime(const std::string& value);
    static int CountSignIn() { return countSignIn; }
    static void SetCountSignIn(int value);
    static int CountSigninContinue() { return countSigninContinue; }
    static void SetCountSigninContinue(int value);
    static int CountMedal() { return countMedal; }
    static void SetCountMedal(int value);
    static void AddCountMedal(int count);
    // True when now is more than one day past FirstLaunchTime; false when that text is not a number.
    static bool IsNewUser();
    // Now as whole seconds since 0001-01-01 00:00 local time: the form FirstLaunchTime is written in.
    static std::int64_t NowSecondsSinceYearOne();

    // ---- Remembered pages and progress -------------------------------------------------------------------------
    // The level map's chapter page; IndexLevelPage is the same value under the same key.
    static int IndexNormalLevelPage() { return indexNormalLevelPage; }
    static void SetIndexNormalLevelPage(int value);
    static int IndexLevelPage() { return IndexNormalLevelPage(); }
    static void SetIndexLevelPage(int value) { SetIndexNormalLevelPage(value); }
    // Each step stores the stepped page, and the wrapped one when it wraps: level pages run 0 to 8, exam pages
    // over the exam chapter's levels.
    static void AddIndexLevelPage();
    static void SubIndexLevelPage();
    static int IndexExamPage() { return indexExamPage; }
    static void SetIndexExamPage(int value);
    static void AddIndexExamPage();
    static void SubIndexExamPage();
    static int IndexLevelItem() { return indexLevelItem; }  // written, never read
    static void SetIndexLevelItem(int value);
    static int IndexCarItem() { return indexCarItem; }  // current car id
    static void SetIndexCarItem(int value);
    static int AnyRaceLevelPassed() { return anyRaceLevelPassed; }
    static void SetAnyRaceLevelPassed(int value);
    static int MaxRaceLevelPassed() { return maxRaceLevelPassed; }  // global id of the furthest level passed
    static void SetMaxRaceLevelPassed(int value);
    // Id of a newly opened chapter still to be announced; empty once announced.
    static const std::string& ChapterNew() { return chapterNew; }
    static void SetChapterNew(const std::string& value);
    // Not loaded: 0 until set in this run.
    static int MainCarId() { return mainCarId; }
    static void SetMainCarId(int value);

    // ---- Per-record flags kept under the per-id keys ------------------------------------------------------------
    // A truth argument stores 1 when it is 1 and -1 otherwise; a read flag is true unless the stored value is -1.
    // These take the record's id rather than the record, because the records live in the catalogue above us.
    static bool GetLevelNew(int levelId);
    static bool GetLevelNewUnlock(int levelId);
    static void SetLevelNewUnlock(int levelId, int truth);
    static bool GetLevelLocked(int levelId);
    static bool GetChapterLocked(int chapterId);
    static int GetIndexCarPaint(int carId);
    static void SetIndexCarPaint(int carId, int index);
    static void SetCarLocked(int carId, int truth);
    static void UnlockCar(int carId);
    // False when the paint is not lockable at all (its record says so), else its stored flag.
    static bool GetPaintLocked(int paintId, bool paintIsLocked);
    static int GetLevelPlayCount(int levelId);
    static void SetLevelPlayCount(int levelId, int count);
    static void AddLevelPlayCount(int levelId);
    // The play count in buckets (up to 5 as is, 6-10 as 10, 11-30 as 20, above 30 as 30), with two digits.
    static std::string GetLevelPlayCountFormat(int levelId);
    static int GetLevelFirstPass(int levelId);
    static void SetLevelFirstPass(int levelId, int truth);

private:
    static int ParseBalance(const std::string& text, const char* key, std::optional<std::string>& lastBad);
    static void StoreBalance(std::string& field, const char* key, std::int64_t value);

    static inline int protocolVer = 1002;
    static inline bool gravitySensorEnable = false;
    static inline int loginDayCount = 0;
    static inline int avatarIndex = 0;
    static inline int dailyCheckinAutoAlert = 0;
    static inline int isFirstGame = 0;
    static inline int mainCarId = 0;
    static inline int controlWay = 0;
    static inline int driveView = 0;
    static inline int musicSwitch = 0;
    static inline int soundSwitch = 0;
    static inline int fluencySwitch = 0;
    static inline std::string countCoin;
    static inline std::string countN2O;
    static inline std::string heroName;
    static inline std::string realName;
    static inline std::string phoneNumber;
    static inline int hasPopup = 0;
    static inline std::string heroHead;
    static inline std::string phoneModel;
    static inline std::string firstLaunchTime;
    static inline std::string launchTime;
    static inline std::string signInDataTime;
    static inline int countSignIn = 0;
    static inline int countSigninContinue = 0;
    static inline int countMedal = 0;
    static inline int indexNormalLevelPage = 0;
    static inline int indexExamPage = 0;
    static inline int indexLevelItem = 0;
    static inline int indexCarItem = 0;
    static inline int anyRaceLevelPassed = 0;
    static inline int maxRaceLevelPassed = 0;
    static inline std::string chapterNew;
    // The last unreadable balance texts logged, so a title bar that reads every frame logs once.
    static inline std::optional<std::string> badCoinText;
    static inline std::optional<std::string> badN2OText;
};
