// The statuses a race runs through. The controller keeps one state object per value, indexed by the number.
#pragma once

#include <cstdint>

enum class RaceStatus : std::int32_t {
    Invalid = -1,
    Idle = 0,   // preview before the count-down (and the tutorial gate)
    Ready = 1,  // count-down camera path
    Racing = 2,
    Paused = 3,
    Resume = 4,           // the 3-2-1 after a pause
    Stoped = 5,           // the race is over
    WaitPB = 6,           // a replay is starting
    StopPB = 7,           // a ghost game ended
    StopAfterGamePB = 8,  // results shown while the after-race replay goes on
    ARPaused = 9,         // a pause in an online prize match
    _MAX = 10,
};

inline constexpr int RACE_STATUS_COUNT = static_cast<int>(RaceStatus::_MAX);

// "Idle", "Ready", ... for log lines; "Invalid" for anything out of range.
const char* RaceStatusName(RaceStatus status);
