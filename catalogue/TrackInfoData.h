// The compiled-in table of tracks.
#pragma once

#include <span>

#include "catalogue/TrackInfo.h"

class TrackInfoData {
public:
    static constexpr int TRACK_MONACO = 0;
    static constexpr int TRACK_LONDON = 1;
    static constexpr int TRACK_NEVADA = 2;
    static constexpr int TRACK_VENICE = 3;
    static constexpr int TRACK_NA4 = 4;
    static constexpr int TRACK_NA5 = 5;
    static constexpr int TRACK_NA6 = 6;
    static constexpr int _ID_MAX = 7;

    static std::span<TrackInfo> datas();
    static TrackInfo* GetById(int id);
    // Replay files and prize races name the track by GID; null when no row carries it.
    static TrackInfo* GetByGID(int gid);
};
