/*
 * Feeds Playback files built byte by byte, or in one test written by its own recorder, and checks
 * which frame and which code come back. The usual path is Write, then PlayReset, then ReadHead or
 * a run of Read calls on the fixture's one Playback. Frames carry a tag in the player's x, so a
 * test can tell which of them was handed out. PlayReset has to come before a new recording is
 * played, because the reader keeps its place and its last frame between calls.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/store/DataFolder.h"
#include "race/replay/Playback.h"
#include "tests/race/replay/RecodeFakes.h"
#include "tests/support/EngineFixture.h"

namespace {

// Gathers what ReadRecodeHead hands back. The numbers start at -1, so a value the reader never set
// stands out: the damaged-file test wants carNum to be at least 0 after a failed read, which holds
// only if the reader wrote it.
struct Head {
    int code = -1;
    int carNum = -1, dir = -1, roadGId = -1, circles = -1;
    std::vector<float> times;
    std::vector<int> gids, paints;
    std::vector<std::string> names;
    std::vector<float> speeds;
};

class PlaybackReader : public EngineFixture {
protected:
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void. A
    // failed write marks the test as failed but does not leave the test body.
    void Write(const RecodeBytes& bytes) { ASSERT_TRUE(engine::Files::WriteFileAtomic(Playback::Filepath(), bytes.b)); }

    Head ReadHead() {
        Head h;
        h.code = playback.ReadRecodeHead(h.carNum, h.dir, h.roadGId, h.circles, &h.times, &h.gids, &h.paints, &h.names,
                                         &h.speeds);
        return h;
    }
    // One read; answers the code and the tag (player's x) of the frame handed out, NaN for none.
    std::pair<int, float> Read(int n, float t, bool skip = false) {
        // The lists are fixture members, so a test can look at the cars and bottles after the call
        // that filled them.
        const int code = playback.ReadRecodeBody(n, t, &frame, &bottles, skip);
        // The player is the last car of a frame, so back() is the record with the tag. An empty
        // list means that no frame was handed out, and NaN cannot be mistaken for a tag.
        return {code, frame.empty() ? std::numeric_limits<float>::quiet_NaN() : frame.back().world.x};
    }
    // Reads until the reader stops; the codes seen, with a bound so a reader that never stops fails the test.
    std::vector<int> ReadToTheEnd(int n) {
        std::vector<int> codes;
        // The first code other than READ_ERROR_NONE ends the loop and is kept as the last entry,
        // so a list of one code means that no frame came. With 0.03 s a call, the bound lets the
        // clock reach about 3000 s.
        for (int i = 0; i < 100000 && (codes.empty() || codes.back() == Playback::READ_ERROR_NONE); ++i) {
            codes.push_back(playback.ReadRecodeBody(n, 0.03f * static_cast<float>(i), &frame, &bottles, true));
        }
        return codes;
    }

    Playback playback;
    std::vector<PBData> frame;
    std::vector<int> bottles;
};

}  // namespace

TEST_F(PlaybackReader, ReadsBackWhatTheRecorderWrote) {
    FakeRace race;
    race.race = {4242, RaceConst::RoadDirection::Reverse, 2};
    race.cars[3].info.playerName = "Zoe";
    race.Player().gauges.lapTimes = {40.5f, 41.25f, 0.f};
    race.cars[2].pose.passDistance = 900.f;  // hidden
    FakeCar& p = race.Player();
    p.pose = {0.f, false, {1.25f, 2.5f, -3.75f}, {10.f, 20.f, 30.f}, -12.5f, -0.555f, true, true, 5};
    p.gauges.totalTime = 0.5f;
    p.gauges.driftNitroProgress = 0.25f;
    p.gauges.stockNitroCoolTime = 0.5f;
    p.gauges.stockNitroProgress = 1.f;
    p.gauges.speedKM = 187.25f;
    race.blur = true;
    race.eatTimes = {2.f, 0.f, 1.f, 0.f, -1.f};
    playback.Init(&race);
    // Passing true takes a frame at once, without waiting for 0.03 s of race time, so one call
    // fills the recording.
    playback.UpdateRecode(true);
    playback.WriteRecodeEnd();

    playback.PlayReset();
    const Head h = ReadHead();
    ASSERT_EQ(h.code, Playback::READ_ERROR_NONE);
    EXPECT_EQ(h.carNum, 8);
    EXPECT_EQ(h.dir, 0);
    EXPECT_EQ(h.roadGId, 4242);
    EXPECT_EQ(h.circles, 2);
    // A two-lap race gives back two times; the third slot of the head, 0 here, is left out.
    EXPECT_EQ(h.times, (std::vector<float>{40.5f, 41.25f}));
    // The values for car 5 are those the fake race starts with, since nothing above changes them.
    EXPECT_EQ(h.gids[5], 105);
    EXPECT_EQ(h.paints[5], 2);
    EXPECT_EQ(h.speeds[5], 205.f);
    EXPECT_EQ(h.names[3], "Zoe");

    ASSERT_EQ(Read(8, 0.5f).first, Playback::READ_ERROR_NONE);
    ASSERT_EQ(frame.size(), 8u);
    // Car 2 is 900 m from the player, who stands at 0, so its record holds flags and a position
    // but no rotation; the rotation reads back as 0.
    EXPECT_TRUE(frame[2].hide);
    EXPECT_EQ(frame[2].world.x, race.cars[2].pose.position.x);
    EXPECT_EQ(frame[2].rotate.y, 0.f);
    EXPECT_EQ(frame[2].currentTime, 0.f);
    EXPECT_FALSE(frame[0].hide);
    EXPECT_TRUE(frame[0].carRadialBlur);
    EXPECT_FALSE(frame[0].carBrake);
    EXPECT_EQ(frame[0].currentSpeed, 0.f);  // the player block belongs to the last sample only
    const PBData& s = frame[7];
    // Positions are stored as whole floats and must come back bit for bit. Drift angle, steering
    // and gauges are stored as scaled integers, so they are compared with a tolerance.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.world.z), std::bit_cast<std::uint32_t>(-3.75f));
    EXPECT_EQ(s.rotate.x, 10.f);
    EXPECT_EQ(s.rotate.z, 30.f);
    EXPECT_FLOAT_EQ(s.driftAngle, -12.5f);
    // Steering is stored in hundredths and cut toward zero: -0.555 becomes -55 and reads back as
    // -0.55.
    EXPECT_FLOAT_EQ(s.carSteer, -0.55f);
    EXPECT_TRUE(s.carBrake);
    EXPECT_TRUE(s.isDrift);
    EXPECT_EQ(s.flagNitro, 5);
    EXPECT_FLOAT_EQ(s.driftNitroProgress, 0.25f);
    EXPECT_FLOAT_EQ(s.nitroCoolTime, 0.5f);
    EXPECT_FLOAT_EQ(s.stockNitroProgress, 1.f);
    EXPECT_FLOAT_EQ(s.currentSpeed, 187.25f);
    EXPECT_EQ(s.currentTime, 0.5f);
    EXPECT_EQ(bottles, (std::vector<int>{0, 1, 0, 1, 1, 0, 0, 0}));
}

// Frames tagged 1, 2, 3 ... with the given clocks.
TEST_F(PlaybackReader, HandsOutTheLastFrameNotAfterTheRequestedTime) {
    struct Call {
        float t;
        bool skip;
        int code;
        float tag;  // NaN: no frame
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The calls of a case run in order on one playback, so each result depends on the calls before
    // it. In the first case 1.00 lies between the clocks 0.99 and 1.02: frame 2 is held, and frame
    // 3, though already looked at, is handed out by the call for 1.02.
    struct Case {
        std::string name;
        std::vector<float> clocks;
        std::vector<Call> calls;
    } cases[] = {
        {"a request between two frames holds the earlier one and keeps the later for the next call",
         {0.96f, 0.99f, 1.02f},
         {{0.96f, false, 0, 1}, {0.99f, false, 0, 2}, {1.00f, false, 0, 2}, {1.02f, false, 0, 3}}},
        {"with skip, leading frames of clock 0 pass in one call",
         {0.f, 0.f, 0.f, 0.02f, 0.05f},
         {{0.f, true, 0, 3}, {0.02f, true, 0, 4}, {0.05f, true, 0, 5}}},
        {"without skip, leading frames of clock 0 come one per call",
         {0.f, 0.f, 0.02f},
         {{0.f, false, 0, 1}, {0.f, false, 0, 2}, {0.f, false, 0, 2}, {0.02f, false, 0, 3}}},
        {"a playback whose first frame lies after the request waits at that frame",
         {0.5f, 0.53f},
         {{0.1f, false, 0, 1}, {0.2f, false, 0, 1}, {0.53f, false, 0, 1}, {0.53f, false, 0, 2}}},
        {"at most one frame forward per call",
         {0.1f, 0.2f, 0.3f},
         {{9.f, false, 0, 1}, {9.f, false, 0, 2}, {9.f, false, 0, 3}}},
        {"past the last frame the reader ends, and stays ended",
         {0.1f},
         {{0.1f, false, 0, 1}, {0.2f, false, 5, none}, {0.3f, false, 5, none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecodeBytes file;
        file.Table(2);
        // Frame i (tag i + 1) has bottle i alone on the road.
        for (std::size_t i = 0; i < c.clocks.size(); ++i) {
            // The top bit stands for bottle 0, so 0x80 >> i leaves just bottle i standing. This
            // works for up to eight frames a case.
            file.Frame(2, c.clocks[i], static_cast<float>(i + 1), 0x80 >> i);
        }
        Write(file.End());
        playback.PlayReset();
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i));
            const Call& call = c.calls[i];
            const auto [code, tag] = Read(2, call.t, call.skip);
            EXPECT_EQ(code, call.code);
            // NaN is not equal to itself, so EXPECT_EQ could not check for "no frame".
            if (std::isnan(call.tag)) {
                EXPECT_TRUE(std::isnan(tag));
            } else {
                EXPECT_EQ(tag, call.tag);
                // The bottles come with the frame handed out, also when a later one was looked at.
                std::vector<int> expected(8, 0);
                // Tags count from 1 and bottles from 0: the frame with tag 2 was written with
                // 0x40, so entry 1 of the list is set.
                expected[static_cast<std::size_t>(call.tag) - 1] = 1;
                EXPECT_EQ(bottles, expected);
            }
        }
        EXPECT_EQ(playback.IsReadEnd(), c.calls.back().code == Playback::READ_ERROR_END);
    }
}

// PlayReset must drop the frame held from the playback before it, or its clock would take part in
// choosing frames of the next file.
TEST_F(PlaybackReader, APlaybackNeverComparesWithAFrameOfTheLastOne) {
    RecodeBytes first;
    Write(first.Table(1).Frame(1, 1.9f, 1).End());
    playback.PlayReset();
    ASSERT_EQ(Read(1, 1.9f).second, 1);

    RecodeBytes second;
    Write(second.Table(1).Frame(1, 0.5f, 10).Frame(1, 0.6f, 11).Frame(1, 0.7f, 12).End());
    playback.PlayReset();
    // With the old 1.9 s frame as "previous", both frames would seem to lie before it and the reader would run ahead.
    EXPECT_EQ(Read(1, 0.2f).second, 10);
    // The first frame, at 0.5 s, still lies after the request, so the same call again must not
    // move on to tag 11.
    EXPECT_EQ(Read(1, 0.2f).second, 10);
}

TEST_F(PlaybackReader, ReadsARecordingLongerThanOneWindowWithoutLosingAFrame) {
    // 8 cars, a mix of shown and hidden records, about 2.5 windows of frames.
    RecodeBytes file;
    file.Table(8);
    const int frames = 12000;
    for (int i = 0; i < frames; ++i) {
        file.F32(static_cast<float>(i + 1));
        for (int k = 0; k < 7; ++k) {
            // Hidden records take 13 bytes and shown ones 28, so a frame here is 189 or 204 bytes
            // long and its start cannot be worked out from its number. The reader has to follow
            // the flags, also where a frame crosses the edge of a window.
            if ((i + k) % 3 == 0) {
                file.HiddenCar(0.f);
            } else {
                file.ShownCar(0.f);
            }
        }
        file.ShownCar(static_cast<float>(i + 1)).PlayerBlock();
    }
    Write(file.End());
    // More than two windows of data means that the reader must refill at least twice; a shorter
    // file would pass without testing that.
    ASSERT_GT(file.b.size(), 2u * Playback::FPS_MAX_LENGTH);

    playback.PlayReset();
    ASSERT_EQ(ReadHead().code, Playback::READ_ERROR_NONE);
    int expected = 1;
    for (int i = 1; i <= frames; ++i) {
        const auto [code, tag] = Read(8, static_cast<float>(i));
        ASSERT_EQ(code, Playback::READ_ERROR_NONE);
        ASSERT_EQ(tag, static_cast<float>(expected)) << "frame " << i;
        ASSERT_EQ(frame.size(), 8u);
        // Frame i was written with index i - 1, and car 0 is hidden where that index divides by 3,
        // so the hidden ones are i = 1, 4, 7 and so on.
        EXPECT_EQ(frame[0].hide, i % 3 == 1);
        ++expected;
    }
    EXPECT_EQ(Read(8, frames + 1.f).first, Playback::READ_ERROR_END);
}

TEST_F(PlaybackReader, BadArgumentsAndMissingFilesGiveTheirCodes) {
    int n = 0, d = 0, g = 0, c = 0;
    std::vector<float> times, speeds;
    std::vector<int> gids, paints;
    std::vector<std::string> names;
    // No recording exists yet, but the null list is what gets reported: arguments are checked
    // before the file is looked for.
    EXPECT_EQ(playback.ReadRecodeHead(n, d, g, c, &times, &gids, nullptr, &names, &speeds),
              Playback::READ_ERROR_PARAMS);
    EXPECT_EQ(playback.ReadRecodeHead(n, d, g, c, &times, &gids, &paints, &names, &speeds),
              Playback::READ_ERROR_FILE_NOT_EXITS);
    EXPECT_EQ(Read(1, 0.f).first, Playback::READ_ERROR_FILE_NOT_EXITS);

    RecodeBytes file;
    Write(file.Table(2).Frame(2, 0.f, 1).End());
    // A frame can be read with 1 to 8 cars, so 0, 9 and -1 are refused. A NaN time is refused as
    // well, since it compares false with every clock and could not choose a frame.
    struct Call {
        int carNum;
        float t;
        bool noList;
    } calls[] = {{0, 0.f, false},
                 {9, 0.f, false},
                 {-1, 0.f, false},
                 {2, 0.f, true},
                 {2, std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Call& call : calls) {
        EXPECT_EQ(playback.ReadRecodeBody(call.carNum, call.t, call.noList ? nullptr : &frame, &bottles, false),
                  Playback::READ_ERROR_PARAMS);
    }
    // Neither the missing file nor the refused calls ended the playback: without another PlayReset
    // the first frame can still be read.
    EXPECT_EQ(Read(2, 0.f).first, Playback::READ_ERROR_NONE);
}

// Files that did not come from our recorder: each gives a code, and reading the frames always stops.
TEST_F(PlaybackReader, HostileFilesGiveErrorCodesAndNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The end marker is left off, so that a case can cut, change or extend the bytes before it
    // closes the file.
    auto valid = [](int n) {
        RecodeBytes b;
        b.Table(n).Frame(n, 0.f, 1).Frame(n, 0.03f, 2);
        return b;
    };
    struct Case {
        std::string name;
        RecodeBytes bytes;
        int n;  // car count the frames are read with
        int headCode;
        bool anyFrame;  // at least one frame is handed out
    };
    std::vector<Case> cases;
    cases.push_back({"one byte", RecodeBytes().U8(8), 8, Playback::READ_ERROR_UNKNOW, false});
    cases.push_back({"empty", RecodeBytes(), 1, Playback::READ_ERROR_UNKNOW, false});
    cases.push_back({"a complete valid file", valid(2).End(), 2, Playback::READ_ERROR_NONE, true});
    {
        RecodeBytes b = valid(2);
        // The player block that closes a frame is 6 bytes, so cutting 5 damages the second frame
        // and leaves the first whole.
        b.b.resize(b.b.size() - 5);
        cases.push_back({"cut in the last frame", b, 2, Playback::READ_ERROR_NOT_COMPLETE, true});
        // The case above has already taken its own copy of b, so adding the marker here does not
        // change it. With a marker at the end the head is accepted, although a frame before it is
        // damaged.
        cases.push_back({"cut in the last frame, an end marker stuck on", b.End(), 2, Playback::READ_ERROR_NONE, true});
    }
    cases.push_back({"no end marker", valid(2), 2, Playback::READ_ERROR_NOT_COMPLETE, true});
    cases.push_back({"two end markers", valid(2).End().End(), 2, Playback::READ_ERROR_NONE, true});
    cases.push_back(
        {"a head and an end marker only", RecodeBytes().Head(1).End(), 1, Playback::READ_ERROR_UNKNOW, false});
    cases.push_back({"no frames", RecodeBytes().Table(3).End(), 3, Playback::READ_ERROR_NONE, false});
    for (int n : {0, 9, 255}) {
        RecodeBytes b = valid(1);
        // Byte 0 is the car count, and 1 to 8 is the accepted range.
        b.b[0] = static_cast<std::uint8_t>(n);
        cases.push_back({"car count " + std::to_string(n), b.End(), 8, Playback::READ_ERROR_UNKNOW, false});
    }
    {
        RecodeBytes b;
        b.Head(8).CarRecord().End();  // eight cars claimed, one described
        cases.push_back({"car table shorter than its count", b, 8, Playback::READ_ERROR_UNKNOW, false});
    }
    for (int circles : {0, 4, 255}) {
        RecodeBytes b = valid(1);
        // Byte 6 is the lap count. A bad one fails the head, yet frames can still be read, because
        // ReadRecodeBody takes its car count from the caller and does not need a good head.
        b.b[6] = static_cast<std::uint8_t>(circles);
        cases.push_back({"laps " + std::to_string(circles), b.End(), 1, Playback::READ_ERROR_UNKNOW, true});
    }
    {
        RecodeBytes b = valid(1);
        b.b[5] = 2;
        cases.push_back({"direction 2", b.End(), 1, Playback::READ_ERROR_UNKNOW, true});
        RecodeBytes g = valid(1);
        // The track id is stored low byte first in bytes 1 to 4, so 0x80 in byte 4 sets its sign
        // bit.
        g.b[4] = 0x80;
        cases.push_back({"negative track", g.End(), 1, Playback::READ_ERROR_UNKNOW, true});
    }
    for (float bad : {nan, inf, -1.f}) {
        RecodeBytes lap;
        lap.Head(1, 1001, 1, 1, bad).CarRecord().Frame(1, 0.f, 1).End();
        cases.push_back({"lap time " + std::to_string(bad), lap, 1, Playback::READ_ERROR_UNKNOW, true});
    }
    // A top speed has to be finite and above zero, so 0 is refused along with the negative value.
    for (float bad : {nan, inf, 0.f, -200.f}) {
        RecodeBytes speed;
        speed.Head(1).CarRecord(100, 0, bad).Frame(1, 0.f, 1).End();
        cases.push_back({"top speed " + std::to_string(bad), speed, 1, Playback::READ_ERROR_UNKNOW, true});
    }
    {
        // Where the first frame is good and a later one is bad, one frame is still handed out
        // before the reader stops. Where the bad value sits in the first frame, the first call
        // already fails.
        RecodeBytes b;
        b.Table(1).Frame(1, 0.f, 1).Frame(1, nan, 2).Frame(1, 0.06f, 3).End();
        cases.push_back({"NaN clock", b, 1, Playback::READ_ERROR_NONE, true});
        RecodeBytes p;
        p.Table(1).Frame(1, 0.f, 1).Frame(1, 0.03f, inf).End();
        cases.push_back({"infinite position", p, 1, Playback::READ_ERROR_NONE, true});
        RecodeBytes far;
        far.Table(1).Frame(1, 0.f, 1).Frame(1, 0.03f, 1e30f).End();
        cases.push_back({"a position far off the world", far, 1, Playback::READ_ERROR_NONE, true});
        RecodeBytes spun;
        // After the clock and the flags come three position floats and three rotation floats, so
        // 1e9 lands in the y rotation. The value is finite, which means that a check for NaN and
        // infinity alone would let it through.
        spun.Table(1).F32(0.f).U8(0x80).F32(0).F32(0).F32(0).F32(0).F32(1e9f).F32(0).U16(0).U8(0).PlayerBlock().End();
        cases.push_back({"an angle of many turns", spun, 1, Playback::READ_ERROR_NONE, false});
        RecodeBytes back;
        back.Table(1).Frame(1, 0.f, 1).Frame(1, 0.6f, 2).Frame(1, 0.3f, 3).End();
        cases.push_back({"a clock that goes back", back, 1, Playback::READ_ERROR_NONE, true});
        RecodeBytes hour;
        // A first frame at 0.5 s is waited for, as an earlier test shows, but one at 3600 s is
        // refused outright.
        hour.Table(1).Frame(1, 3600.f, 1).Frame(1, 3600.03f, 2).End();
        cases.push_back({"a clock that starts an hour in", hour, 1, Playback::READ_ERROR_NONE, false});
        RecodeBytes negative;
        negative.Table(1).Frame(1, -1.f, 1).End();
        cases.push_back({"a negative clock", negative, 1, Playback::READ_ERROR_NONE, false});
        RecodeBytes r;
        r.Table(1).F32(0.f).U8(0x80).F32(0).F32(0).F32(0).F32(nan).F32(0).F32(0).U16(0).U8(0).PlayerBlock().End();
        cases.push_back({"NaN rotation", r, 1, Playback::READ_ERROR_NONE, false});
    }
    {
        // Every flag says "shown" but the bytes are of hidden records: the last frame runs past the data.
        RecodeBytes b;
        // Four shown records need 4 * 28 = 112 bytes, but only 4 * 13 = 52 are written before the
        // player block.
        b.Table(4).F32(0.f);
        for (int k = 0; k < 4; ++k) {
            b.U8(0x80).F32(0).F32(0).F32(0);
        }
        cases.push_back({"flags longer than the frame", b.PlayerBlock().End(), 4, Playback::READ_ERROR_NONE, false});
    }
    // The head and table of eight cars alone take 515 bytes, more than this whole two-car file.
    cases.push_back({"read with more cars than the file has", valid(2).End(), 8, Playback::READ_ERROR_NONE, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        playback.PlayReset();
        const Head h = ReadHead();
        EXPECT_EQ(h.code, c.headCode);
        if (h.code != Playback::READ_ERROR_NONE) {
            // After a failed head the car list is empty and the count still lies within the grid,
            // so a caller that uses the count as a bound stays within MAX_PLAYERS.
            EXPECT_EQ(h.gids.size(), 0u);
            EXPECT_GE(h.carNum, 0);
            EXPECT_LE(h.carNum, RaceConst::MAX_PLAYERS);
        }
        // Starts the playback over, so the codes below do not depend on how the head read went.
        playback.PlayReset();
        const std::vector<int> codes = ReadToTheEnd(c.n);
        ASSERT_FALSE(codes.empty());
        EXPECT_NE(codes.back(), Playback::READ_ERROR_NONE) << "the reader never stopped";
        // ReadToTheEnd stops at the first failure, so a second code exists only if the first call
        // succeeded.
        EXPECT_EQ(codes.size() > 1, c.anyFrame);
        // Once stopped, it stays stopped.
        EXPECT_EQ(Read(c.n, 100.f).first, Playback::READ_ERROR_END);
    }
}

TEST_F(PlaybackReader, GetCurrentTimeStaysInsideTheWindow) {
    RecodeBytes file;
    Write(file.Table(1).Frame(1, 1.5f, 1).End());
    playback.PlayReset();
    ASSERT_EQ(Read(1, 2.f).first, Playback::READ_ERROR_NONE);
    int index = 0;
    // Index 0 of the window is the clock of the first frame, not the start of the file. Reading it
    // moves the index on by the 4 bytes of a float.
    EXPECT_EQ(playback.GetCurrentTime(index), 1.5f);
    EXPECT_EQ(index, 4);
    // An index beyond the window or below zero answers 0 instead of reading outside the buffer.
    int far = 1 << 30;
    EXPECT_EQ(playback.GetCurrentTime(far), 0.f);
    int negative = -3;
    EXPECT_EQ(playback.GetCurrentTime(negative), 0.f);
}
