// The level of a prize race or a ghost race, made from the match or the replay file; it has no table row.
#pragma once

#include "catalogue/LevelInfo.h"

class LevelInfoMatch : public LevelInfo {
public:
    // Free limit, ticket row 0, no star times, no rewards; the record time is `recodeTime` and no fails. Callers
    // pass id 63 (one past the table, whose progress keys nothing writes) and GID 20001.
    LevelInfoMatch(int id, int gid, int matchId, int raceType, int trackId, int isReverse, int roundAmount,
                   float recodeTime);
};
