// One track: the road scene to load, where its nitro bottles lie and where a time race puts its checkpoints.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "catalogue/ContentRecord.h"

class TrackInfo : public content::ContentRecord {
public:
    static constexpr int PLACES = 5;

    // The constructor's `difficulty` is not kept: nothing reads it. An empty lane text means no lane text.
    TrackInfo(int id, int gid, int nameStringId, std::string modelName, std::string trackPic, int duration,
              std::array<int, PLACES> n2oPoints, std::array<std::optional<std::string>, PLACES> n2oCounts,
              std::array<int, PLACES> timeCheckPoints)
        : ContentRecord(id, gid),
          mTrackNameStringId(nameStringId),
          mModelName(std::move(modelName)),
          mTrackPic(std::move(trackPic)),
          mDuration(duration),
          mN2OPoints(n2oPoints),
          mN2OCounts(std::move(n2oCounts)),
          mTimeCheckPoints(timeCheckPoints) {}

    // The same row written out place by place, as the table is laid out: five nitro places (distance, lanes) and
    // five checkpoints. `difficulty` is not kept either.
    TrackInfo(int id, int gid, int nameStringId, std::string modelName, std::string trackPic, int duration,
              int difficulty, int n2oPoint1, std::optional<std::string> n2oCount1, int n2oPoint2,
              std::optional<std::string> n2oCount2, int n2oPoint3, std::optional<std::string> n2oCount3, int n2oPoint4,
              std::optional<std::string> n2oCount4, int n2oPoint5, std::optional<std::string> n2oCount5,
              int timeCheckPoint1, int timeCheckPoint2, int timeCheckPoint3, int timeCheckPoint4, int timeCheckPoint5)
        : TrackInfo(id, gid, nameStringId, std::move(modelName), std::move(trackPic), duration,
                    {n2oPoint1, n2oPoint2, n2oPoint3, n2oPoint4, n2oPoint5},
                    {std::move(n2oCount1), std::move(n2oCount2), std::move(n2oCount3), std::move(n2oCount4),
                     std::move(n2oCount5)},
                    {timeCheckPoint1, timeCheckPoint2, timeCheckPoint3, timeCheckPoint4, timeCheckPoint5}) {
        (void)difficulty;
    }

    int TrackNameStringId() const { return mTrackNameStringId; }
    // Name in the current language.
    const std::string& TrackName() const;
    // Road scene the race loads ("S14").
    const std::string& ModelName() const { return mModelName; }
    // Sprite of the track picture ("track_1").
    const std::string& TrackPic() const { return mTrackPic; }
    int Duration() const { return mDuration; }
    // Metres from the start line of the five nitro places; 0 or less is an empty place.
    const std::array<int, PLACES>& N2OPoints() const { return mN2OPoints; }
    // Per place one letter per bottle: "L", "M", "R" lanes; none for an empty place.
    const std::array<std::optional<std::string>, PLACES>& N2OCounts() const { return mN2OCounts; }
    // Metres of the time-race checkpoints after the start; 0 or less is no checkpoint.
    const std::array<int, PLACES>& TimeCheckPoints() const { return mTimeCheckPoints; }

private:
    int mTrackNameStringId;
    std::string mModelName;
    std::string mTrackPic;
    int mDuration;
    std::array<int, PLACES> mN2OPoints;
    std::array<std::optional<std::string>, PLACES> mN2OCounts;
    std::array<int, PLACES> mTimeCheckPoints;
};
