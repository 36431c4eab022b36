/*
 * Passes seven given values to LevelInfo and zero for the rest, then sets the inherited record
 * time and fail count, which an initializer list cannot reach.
 */
#include "catalogue/LevelInfoMatch.h"

LevelInfoMatch::LevelInfoMatch(int id, int gid, int matchId, int raceType, int trackId, int isReverse, int roundAmount,
                               float recodeTime)
    : LevelInfo(id, gid, matchId, raceType, trackId, isReverse, roundAmount, 0, 0, 0, 0.f, 0.f, 0.f, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0) {
    mRecordTime = recodeTime;
    mFailTime = 0;
}
