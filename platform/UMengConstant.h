// The analytics catalogue: the event ids and label patterns every subsystem reports with, the forwarders to the
// platform facade, and the first-run funnel: once-only events, each guarded by its own flag in the preference store
// (absent reads 1, "not yet sent"; stored -1 once sent), with the load time of each step from the main menu to a
// running race. Main thread only; analytics never reports a failure to the game.
#pragma once

#include <functional>
#include <string>

#include "platform/PlatformInterface.h"

class UMengConstant {
public:
    UMengConstant() = delete;

    // ---- Event ids and label patterns ("{0}" is filled in by the sender) -------------------------------------------
    static constexpr const char* EVENT_ID_STEP = "Step";
    static constexpr const char* VAL_STEP_START = "10-Start";
    static constexpr const char* VAL_STEP_IDLE = "20-Idle";
    static constexpr const char* VAL_STEP_SCENE_START = "31-Level_Start";
    static constexpr const char* VAL_STEP_SCENE_END = "32-Level_End";
    static constexpr const char* VAL_STEP_SCENE_TIME = "33-Level_{0}";
    static constexpr const char* VAL_STEP_CAR_START = "41-Car_Start";
    static constexpr const char* VAL_STEP_CAR_END = "42-Car_End";
    static constexpr const char* VAL_STEP_CAR_TIME = "43-Car_{0}";
    static constexpr const char* VAL_STEP_LOAD_START = "51-Load_Start";
    static constexpr const char* VAL_STEP_LOAD_END = "52-Load_End";
    static constexpr const char* VAL_STEP_LOAD_TIME = "53-Load_{0}";
    static constexpr const char* VAL_STEP_RACE_LOAD = "60-Race_Start";
    static constexpr const char* VAL_STEP_RACE_INTO = "61-Race_Into";
    static constexpr const char* VAL_STEP_RACE_INTO_TIME = "62-Race_Into_{0}";
    static constexpr const char* VAL_STEP_RACE_START = "63-Run_Start";
    static constexpr const char* VAL_STEP_RACE_END = "64-Run_End";
    static constexpr const char* VAL_STEP_RACE_PLAY_LEVEL = "71-Play_{0}";

    static constexpr const char* EVENT_ID_VISIT = "Visit";
    static constexpr const char* VAL_VISIT_START = "Start";
    static constexpr const char* VAL_VISIT_IDLE = "Idle";
    static constexpr const char* VAL_VISIT_SETUP = "Setup";
    static constexpr const char* VAL_VISIT_ABOUT = "About";
    static constexpr const char* VAL_VISIT_RANK = "Rank";
    static constexpr const char* VAL_VISIT_HELP = "Help";
    static constexpr const char* VAL_VISIT_FEEDBACK = "Feedback";
    static constexpr const char* VAL_VISIT_PERSON = "Person";
    static constexpr const char* VAL_VISIT_HEAD = "Head";
    static constexpr const char* VAL_VISIT_NAME = "Name";
    static constexpr const char* VAL_VISIT_SERVICE = "Service";
    static constexpr const char* VAL_VISIT_GARAGE = "Garage";
    static constexpr const char* VAL_VISIT_EXAM = "Exam";
    static constexpr const char* VAL_VISIT_LEVEL = "Level";
    static constexpr const char* VAL_VISIT_CAR_UP = "CarUp";
    static constexpr const char* VAL_VISIT_CAR_COLOR = "CarColor";
    static constexpr const char* VAL_VISIT_SWITCH = "Switch";
    static constexpr const char* VAL_VISIT_N2O_USE = "N2OUse";
    static constexpr const char* VAL_VISIT_CONTROL = "Control";
    static constexpr const char* VAL_VISIT_DRIFT = "Drift";
    static constexpr const char* VAL_VISIT_VIEW = "View";
    static constexpr const char* VAL_VISIT_PAUSE = "Pause";
    static constexpr const char* VAL_VISIT_CHECKIN = "Checkin";

    static constexpr const char* EVENT_ID_PASS = "Pass";
    static constexpr const char* VAL_PASS_RACE_INTO = "{0}_Play";
    static constexpr const char* VAL_PASS_RACE_PASS = "{0}_Pass";
    static constexpr const char* VAL_PASS_RACE_PASS_COUNT = "{0}_PASS_{1}";
    static constexpr const char* VAL_PASS_RACE_STAR = "{0}_Star{1}";
    static constexpr const char* VAL_PASS_RACE_PASS_CNT = "{0}_PassCnt";
    static constexpr const char* VAL_PASS_RACE_FAIL_CNT = "{0}_FailCnt";

    static constexpr const char* EVENT_ID_EXCHANGE = "Exchange";
    static constexpr const char* EVENT_ID_CAR_USE = "CarUse";
    static constexpr const char* VAL_CAR_USE_RACE = "{0}_{1}";
    static constexpr const char* EVENT_ID_CAR_PAINT = "Color";
    static constexpr const char* VAL_CAR_PAINT_BUY = "{0}_{1}";
    static constexpr const char* EVENT_ID_TOOL = "Tool";
    static constexpr const char* VAL_TOOL_N2O = "{0}_N2_{1}";
    static constexpr const char* EVENT_ID_CRUSH = "Crash";
    static constexpr const char* VAL_CRUSH = "{0}_Crash_{1}";
    static constexpr const char* EVENT_ID_DRIVE = "Drive";
    static constexpr const char* VAL_DRIVE_GS = "{0}_GS";
    static constexpr const char* VAL_DRIVE_TS = "{0}_TS";
    static constexpr const char* VAL_DRIVE_NEAR = "{0}_Near";
    static constexpr const char* VAL_DRIVE_FAR = "{0}_Far";
    static constexpr const char* VAL_FIRST_GS = "20001_FGS";
    static constexpr const char* VAL_FIRST_TS = "20001_FTS";
    static constexpr const char* EVENT_ID_JOINR = "JoinR";
    static constexpr const char* VAL_JOINR = "{0:D2}_{1}";
    static constexpr const char* EVENT_ID_HEAD = "Head";
    static constexpr const char* EVENT_ID_FPS = "FPSR";
    static constexpr const char* VAL_FPS_RACE = "{0}_FPS_{1}_{2}";
    static constexpr const char* EVENT_ID_FPSC = "FPSC";
    static constexpr const char* VAL_FPS_RACEC = "FPS_{0}_{1}_{2}";
    static constexpr const char* EVENT_ID_RANK = "Rank";
    static constexpr const char* VAL_RANK_RACE = "{0}_{1}";
    static constexpr const char* EVENT_ID_CHECKIN = "CheckIn";
    static constexpr const char* VAL_CHECKIN_DAY = "{0}_{1}";

    static constexpr const char* ONLINE_CONFIG_SWITCH_SHOW_GIFT_START = "switch_gift_start";
    static constexpr bool DEFAULT_SWITCH_SHOW_GIFT_START = false;

    // Frame-rate buckets.
    static constexpr int FPS_MAX = 8;
    static constexpr int FPS_MIN = 2;

    // The trigger argument of the bonus event.
    enum class TriggerEnum { System = 1, Treasure = 2 };

    // ---- Forwarders to the platform facade -------------------------------------------------------------------------
    static void OnEvent(const PlatformText& eventId, const PlatformText& label);
    static void StartLevel(const PlatformText& level);
    static void FailLevel(const PlatformText& level);
    static void FinishLevel(const PlatformText& level);
    static void SetPlayerLevel(int level);
    static void Buy(const PlatformText& item, int number, double price);
    static void Use(const PlatformText& item, int number, double price);
    static void Bonus(const PlatformText& item, int number, double price, int trigger);
    static void Resume();
    static void Pause();
    static void FlushData();
    static PlatformText GetConfigParams(const std::string& key, bool appendChannel);

    // ---- Once-only events: each sends its events the first time only, ever, on this installation --------------------
    // Those marked "start mark" first set the load-time start to now, on every call, sent or not.
    static void CheckFirstLaunch();         // start mark; Step "10-Start"; Visit "Start"
    static void CheckFirstMainView();       // Step "20-Idle"
    static void CheckFirstVisitMainView();  // Visit "Idle"
    static void CheckFirstSettingView();    // Visit "Setup"
    static void CheckFirstPersonalView();   // Visit "Person"
    // Visit "Head", only when the profile's avatar index is no longer avatarBefore.
    static void CheckFirstPersonalHeadChange(int avatarBefore);
    // Visit "Name", only when the profile's nickname is no longer nameBefore.
    static void CheckFirstPersonalNameChange(const std::string& nameBefore);
    static void CheckFirstServiceView();     // Visit "Service"
    static void CheckFirstHelpView();        // Visit "Help"
    static void CheckFirstAboutView();       // Visit "About"
    static void CheckFirstRankView();        // Visit "Rank"
    static void CheckFirstFeedbackView();    // Visit "Feedback"
    static void CheckFirstClickLevel();      // start mark; Step "31-Level_Start"
    static void CheckFirstIntoLevel();       // Step "32-Level_End"; Step "33-Level_" + load time
    static void CheckFirstClickCar();        // start mark; Step "41-Car_Start"
    static void CheckFirstIntoCar();         // Step "42-Car_End"; Step "43-Car_" + load time
    static void CheckFirstClickLoading();    // start mark; Step "51-Load_Start"
    static void CheckFirstIntoLoading();     // Step "52-Load_End"; Step "53-Load_" + load time
    static void CheckFirstGarageView();      // Visit "Garage"
    static void CheckFirstExamView();        // Visit "Exam"
    static void CheckFirstLevelView();       // Visit "Level"
    static void CheckFirstCarUpView();       // Visit "CarUp"
    static void CheckFirstCarPaintView();    // Visit "CarColor"
    static void CheckFirstSwitch();          // Visit "Switch"
    static void CheckFirstClickStart();      // start mark; Step "60-Race_Start"
    static void CheckFirstClickStartRace();  // Step "61-Race_Into"; Step "62-Race_Into_" + load time
    // Two flags, each on its own: Step "63-Run_Start", then Step "71-Play_" + the level's global id.
    static void CheckFirstIntoRaceAfterAnim(int levelGid);
    static void CheckFirstUseN2O();         // Visit "N2OUse"
    static void CheckFirstSwitchControl();  // Visit "Control"
    // Visit "Drift": tests only the flag read when the catalogue was first used, never the store.
    static void CheckFirstDrift();
    static void CheckFirstSwitchView();                 // Visit "View"
    static void CheckFirstPause();                      // Visit "Pause"
    static void CheckFirstCheckin();                    // Visit "Checkin"
    static void CheckFirstEndRace(int levelGid);        // Step "64-Run_End" (the id is not used)
    static void CheckPassEventFirstPlay(int levelGid);  // Pass "<gid>_Play"
    static void CheckPassEventFirstPass(int levelGid, const std::string& countText);  // "<gid>_Pass", "<gid>_PASS_<n>"
    // Nothing calls it: three Pass events the first time the profile's own first-pass flag of the level (index id)
    // is found at -1, which it then sets to 1.
    static void CheckFirstPassRace(int levelIndexId, int stars);

    // Head with the avatar index, on every call.
    static void CheckHeadChange(int avatarIndex);

    // ---- Measures ------------------------------------------------------------------------------------------------
    // Seconds since the latest start mark, at most 99, rounded half to even, at least two digits ("07", "99", "-03").
    static std::string GetLoadTime();
    // The bucket of a frame rate: (fps - 1) cut toward zero; above 44 gives 8, 10 to 44 give a fifth of it, else 2.
    static int ConvertFPS(float fps);
    // "<bucket of lowest>_<bucket of average>".
    static std::string FormatFPS(float lowest, float average);

    // Tests: the clock behind the start marks (seconds, wall-clock scale) and a fresh process state.
    static void SetClockForTests(std::function<double()> clock);
    static void ResetForTests();

private:
    static double Now();
    static void Mark();
    // Reads the cached drift flag on the catalogue's first use.
    static void EnsureLoaded();
    static bool TakeFlag(const std::string& key);
    static void Once(const std::string& key, const char* eventId, const std::string& label);
    static void OnceWithLoadTime(const char* key, const char* endLabel, const char* timePattern);

    static inline double timeBegin = 0;
    static inline int firstDrift = 1;
    static inline bool loaded = false;
    static inline std::function<double()> clock;
};
