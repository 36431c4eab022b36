// The race's constants, its small enumerations and the stored flags of the first races' tutorial. Read by every
// part of the race (controller, cars, track, replay) and by the HUD.
#pragma once

namespace RaceConst {

enum class RoadDirection : int { Positive = 1, Reverse = -1 };
enum class DriverMode : int { ScreenMode = 0, SensorMode = 1, AutoMode = 2 };
// Kept for the record; the rules follow the level's mode id (0 rank, 1 time, 2 elimination), not this.
enum class RaceMode : int { Circuit = 0, TimeAttack = 1, Impact = 2, Drift = 3, Servival = 4, Coin = 5 };

inline constexpr int MAX_PLAYERS = 8;
inline constexpr int MAX_CIRCLES = 3;

// Finish codes.
inline constexpr int RACE_FINISHED_SUCCESS = 0;  // the player's car crossed the line after its last lap
inline constexpr int RACE_FINISHED_NOTIME = 1;   // a time race ran out of time
inline constexpr int RACE_FINISHED_OUT = 2;      // the player's car was eliminated

inline constexpr float DESIGN_SCREEN_WIDTH = 1920.0f;
inline constexpr float DESIGN_SCREEN_HEIGHT = 1080.0f;
inline constexpr int BUTTON_PRESS_DAMPING = 3;
inline constexpr float NEWER_GUIDE_WAITTIME = 1.5f;  // seconds
inline constexpr bool showNavDebugLines = true;
inline constexpr bool enableSystemHelper = true;

// A compensated opponent loses this share of its lead over the player's car...
inline constexpr float COMPENSTATE_DOWN_RATIO = 0.8f;
// ...but keeps at least this share of its car's base top speed, and its 0-100 time stays under base / this.
inline constexpr float COMPENSTATE_DOWN_LIMIT = 0.8f;

// Collision and culling layers.
inline constexpr int LAYER_DEFAULT = 0;
inline constexpr int LAYER_NOCOLLIDER = 4;
inline constexpr int LAYER_3DLAYER = 8;
inline constexpr int LAYER_2DLAYER = 9;
inline constexpr int LAYER_GROUND = 10;      // off-road: the wheel rays do not see it
inline constexpr int LAYER_ROAD = 11;        // the road surface
inline constexpr int LAYER_PROP = 12;        // nitro bottles
inline constexpr int LAYER_CHECKPOINT = 13;  // time-race gates
inline constexpr int LAYER_CAR = 14;
inline constexpr int LAYER_CARLIGHT = 15;
inline constexpr int LAYER_TRAFFICCAR = 16;
inline constexpr int LAYER_TREE = 17;
inline constexpr int LAYER_BILLBOARD = 18;
inline constexpr int LAYER_ROCK = 19;
inline constexpr int LAYER_BUILDING = 20;
inline constexpr int LAYER_ROADSIDE = 21;  // walls
inline constexpr int LAYER_WHEEL = 22;     // the cars' wheel spheres: they meet the ground, not walls or cars
inline constexpr int LAYER_ROAD_MASK = 1 << LAYER_ROAD;

// Nitro kinds are bits the car combines.
inline constexpr int N2O_ID_PICK = 1;
inline constexpr int N2O_ID_BUY = 2;
inline constexpr int N2O_ID_DRIFT = 4;
inline constexpr float N2O_DRIFT_FULLTIME = 3.0f;          // seconds
inline constexpr float N2O_PICK_FULLTIME = 3.0f;           // seconds
inline constexpr float N2O_PICK_TOPSPEED_ADD = 20.0f;      // km/h
inline constexpr float N2O_PICK_ACCEL_TIME = 2.0f;         // seconds
inline constexpr float N2O_BUY_EFFECT_DELAY_TIME = 2.0f;   // seconds
inline constexpr float N2O_BUY_FULLTIME = 5.0f;            // seconds
inline constexpr float N2O_BUY_COOLTIME = 5.0f;            // seconds
inline constexpr float N2O_BUY_FIRSTTIME = 5.0f;           // seconds
inline constexpr float N2O_BUY_TOPSPEED_ADD = 50.0f;       // km/h
inline constexpr float N2O_BUY_ACCEL_TIME = 3.0f;          // seconds
inline constexpr float N2O_STALE_BEHIND_DISTANCE = 15.0f;  // metres
inline constexpr int N2O_ADD_COOLTIME_MIN = 1;             // whole seconds, drawn from MIN ...
inline constexpr int N2O_ADD_COOLTIME_MAX = 6;             // ... to MAX exclusive

// Slipstream window.
inline constexpr float FOLLOW_DISTANCE_MIN = -5.0f;   // metres
inline constexpr float FOLLOW_DISTANCE_MAX = -50.0f;  // metres
inline constexpr float FOLLOW_X_OFFSET = 2.0f;
inline constexpr float FOLLOW_Y_OFFSET = 5.0f;

// Speed compression: the whole race runs on 100 + (T - 100) x 0.5 km/h with 0-100 times x 1.25.
inline constexpr float GLOBAL_SPEED_BASE = 100.0f;  // km/h
inline constexpr float GLOBAL_SPEED_RATIO = 0.5f;
inline constexpr float GLOBAL_ACCEL_RATIO = 0.8f;
inline constexpr float GLOBAL_ACCEL_RATIO_DIV = 1.25f;

// Crashes.
inline constexpr float CRASH_PLAYFIRE_SPEED_MIN = 60.0f;   // km/h
inline constexpr float CRASH_ROADSIDE_SPEED_MIN = 100.0f;  // km/h
inline constexpr float CRASH_ROADSIDE_SPEED_DECAY = 0.8f;
inline constexpr float CRASH_ROADSIDE_SPEED_MIN_AI = 100.0f;  // km/h
inline constexpr float CRASH_ROADSIDE_SPEED_DECAY_AI = 0.8f;

// Largest drift yaw of the car body in degrees; the race camera reads it.
inline float DRIFT_ANGLE_MAX = 80.0f;
// Table top speed / compressed top speed of the player's car, set for each race by the speed compression. Shown
// speeds are internal speeds times this; nitro boosts are divided by it. 1 until a player's car was compressed.
inline float GLOBAL_SPEED_RATIO_DIV = 1.0f;

// Tutorial flags in the preference store (integers 0 or 1, default 0).
inline constexpr const char* KEY_LEVEL11 = "LEVEL_11";
inline constexpr const char* KEY_LEVEL12 = "LEVEL_12";
inline constexpr const char* KEY_LEVEL13 = "LEVEL_13";
inline constexpr const char* KEY_LEVEL23 = "LEVEL_23";
inline constexpr const char* KEY_LEVEL34 = "LEVEL_34";

// Each reads its key (true when not 0) and stores 1 or 0 at once when set.
bool GuideFinished_LEVEL_11();
void SetGuideFinished_LEVEL_11(bool done);
bool GuideFinished_LEVEL_12();
void SetGuideFinished_LEVEL_12(bool done);
bool GuideFinished_LEVEL_13();
void SetGuideFinished_LEVEL_13(bool done);
bool GuideFinished_LEVEL_23();
void SetGuideFinished_LEVEL_23(bool done);
bool GuideFinished_LEVEL_34();
void SetGuideFinished_LEVEL_34(bool done);

// True when the selected level still has its first-race tutorial to show (see IsNewGuideLevelId). The HUD asks
// before it creates the tutorial.
bool IsNewGuideLevel();
// True when the level with this id still has its first-race tutorial to show: level 0 before "LEVEL_11" is set,
// level 2 before "LEVEL_13" is set.
bool IsNewGuideLevelId(int levelId);

}  // namespace RaceConst
