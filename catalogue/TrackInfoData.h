// The compiled-in table of tracks.
#pragma once

#include <vector>

#include "catalogue/ContentTable.h"
#include "catalogue/TrackInfo.h"

class TrackInfoData : public content::ContentData<TrackInfoData, TrackInfo> {
public:
    static constexpr int TRACK_MONACO = 0;
    static constexpr int TRACK_LONDON = 1;
    static constexpr int TRACK_NEVADA = 2;
    static constexpr int TRACK_VENICE = 3;
    static constexpr int TRACK_NA4 = 4;
    static constexpr int TRACK_NA5 = 5;
    static constexpr int TRACK_NA6 = 6;
    static constexpr int _ID_MAX = 7;

    // Replay files and prize races name the track by GID; null when no row carries it.

private:
    friend class content::ContentData<TrackInfoData, TrackInfo>;
    static void Build(std::vector<TrackInfo>& rows);
};
