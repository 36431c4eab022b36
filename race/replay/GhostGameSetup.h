// Turns a downloaded recording into the race request of a ghost game: the recorded player becomes the watched racer
// in the last grid slot, the other recorded cars its opponents in car-id order, on the recorded track, direction and
// lap count. The race controller's ghost-game start reads the head with RecodeHead::Read, calls Prepare and starts
// the race with the plan; the head lists stay with it for the playback (top speeds and lap times).
//
// The recording comes from another player through the server, so every id in it must name a row of our tables: a
// recording with an unknown track, car or paint is refused instead of racing the wrong track or a car we cannot build.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "race/replay/Playback.h"

class LevelInfoMatch;
class RaceConfig;
class VehicleInfo;

// The head of a recording as the replay keeps it.
struct RecodeHead {
    int carNum = 0;
    int pbDirection = 0;  // 1 Positive, 0 Reverse
    int pbRoadID = 0;     // the track's GID
    int pbCircles = 0;
    std::vector<float> pbCirclesTime;  // the recorded player's lap times, seconds
    std::vector<int> pbBrand;          // car GIDs, car id order
    std::vector<int> pbPaint;
    std::vector<std::string> pbName;
    std::vector<float> pbTopSpeed;

    // Playback::ReadRecodeHead into these fields; answers its code.
    int Read(Playback& playback);
};

class GhostGameSetup {
public:
    enum Result {
        READY = 0,
        NO_RECORDING,  // the head cannot be read (the Playback code is in the log line)
        UNKNOWN_TRACK,
        UNKNOWN_CAR,  // the watched racer's or an opponent's car
        UNKNOWN_PAINT,
    };

    struct Plan {
        std::shared_ptr<LevelInfoMatch> level;  // id 63, GID 20001; the race request points at it
        std::shared_ptr<VehicleInfo> racer;     // the watched racer, in slot N-1
        std::shared_ptr<RaceConfig> config;
    };

    // The index id of the first track whose GID is gid; -1 when no track carries it.
    static int GetTrackIdByGid(int gid);

    // The level, the watched racer and the race request of a ghost game of this head, for the prize race matchId.
    static Result Prepare(const RecodeHead& head, int matchId, Plan& plan);
};
