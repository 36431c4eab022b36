/*
 * Records a fake race through Playback and compares the file with expected bytes, sizes and
 * offsets. A recording runs from Init, which binds the race, through UpdateRecode on each step to
 * WriteRecodeEnd, which writes out the waiting frames and the end marker. With eight cars the head
 * and car table take 515 bytes, a frame of shown cars 234 and the end marker 10, and the sizes in
 * the tests are built from these. Other tests cover the number codes, the names and the cases in
 * which a recording is given up and no file may remain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "race/replay/Playback.h"
#include "tests/race/replay/RecodeFakes.h"
#include "tests/support/EngineFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing file and an empty one both give an empty list, so tests that want no file at all ask
// Files::Exists instead.
Bytes FileBytes() {
    return engine::Files::ReadFile(Playback::Filepath()).value_or(Bytes{});
}

// A range that runs past the end gives an empty list, so a file that is too short fails the
// comparison instead of being read out of bounds.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t count) {
    if (from + count > b.size()) {
        return {};
    }
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

class PlaybackWriter : public EngineFixture {
protected:
    // Steps until one frame is taken (0.03 s at 0.01 s steps), then closes the recording.
    Bytes RecordOneFrame() {
        // Init keeps a pointer to the race, so changes a test makes to race before or after this
        // call are what gets recorded.
        playback.Init(&race);
        for (int i = 0; i < 3; ++i) {
            playback.UpdateRecode(false);
        }
        playback.WriteRecodeEnd();
        return FileBytes();
    }
    FakeRace race;
    Playback playback;
};

}  // namespace

TEST_F(PlaybackWriter, HeadAndCarTableOfEightCarsAreByteExact) {
    // Four different bytes in the track id make the byte order visible: the file has to hold 04 03
    // 02 01.
    race.race = {0x01020304, RaceConst::RoadDirection::Reverse, 2};
    race.cars[2].info = {1003, 2, 250.f, "Ann"};
    playback.Init(&race);
    for (int i = 0; i < 3; ++i) {
        playback.UpdateRecode(false);
    }
    // The head goes to the file at once; frames wait in the buffer.
    const Bytes file = FileBytes();
    // 19 bytes of head plus 8 * 62 bytes of car table. A car record is 4 bytes of id, 4 of paint,
    // 4 of top speed and 50 of name.
    ASSERT_EQ(file.size(), 515u);
    EXPECT_EQ(Slice(file, 0, 19), (Bytes{8, 0x04, 0x03, 0x02, 0x01, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Bytes car2 = {0xEB, 0x03, 0, 0, 2, 0, 0, 0, 0x00, 0x00, 0x7A, 0x43, 'A', 0, 'n', 0, 'n', 0};
    car2.resize(62, 0);  // a 3-unit name is followed by 44 zero bytes
    EXPECT_EQ(Slice(file, 19 + 62 * 2, 62), car2);
}

TEST_F(PlaybackWriter, DriverNamesKeepTheirFirst25Units) {
    struct Case {
        std::string name;
        std::u16string stored;  // the 25 units of the record
        std::string readBack;
    };
    const std::string thirty(30, 'x');
    const std::string han = "\xE7\x8E\xA9\xE5\xAE\xB6";  // two Han characters, one unit each
    std::string pairs;                                   // 13 letters outside the basic plane: 26 units
    for (int i = 0; i < 13; ++i) {
        pairs += "\xF0\x9F\x98\x80";
    }
    std::u16string pairUnits;
    for (int i = 0; i < 12; ++i) {
        pairUnits += u"\xD83D\xDE00";
    }
    const Case cases[] = {
        {thirty, std::u16string(25, u'x'), std::string(25, 'x')},
        {"Ann", std::u16string(u"Ann") + std::u16string(22, u'\0'), "Ann"},
        {han, std::u16string(u"\u73A9\u5BB6") + std::u16string(23, u'\0'), han},
        // The 50-byte cut splits the 13th pair: its lone high half reads back as a replacement character.
        {pairs, pairUnits + u"\xD83D", pairs.substr(0, 48) + "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Playback for each case, so that no bytes of a longer name are left in the buffer
        // to hide missing padding.
        Playback p;
        p.WriteRecodeHead();  // makes the buffer; no race bound, so nothing reaches the file
        int pos = 0;
        p.RecodeString(pos, c.name, Playback::FPS_BUFFER_EACH_NAME_LENGTH);
        // The field has a fixed size of 25 units of 2 bytes, so the position moves by 50 for a
        // short name as well as for one that was cut.
        EXPECT_EQ(pos, 50);
        pos = 0;
        const std::u16string units = p.ReadString(pos, Playback::FPS_BUFFER_EACH_NAME_LENGTH);
        EXPECT_EQ(units, c.stored);
        EXPECT_EQ(Playback::Utf16ToUtf8(units), c.readBack);
    }
}

TEST_F(PlaybackWriter, FrameOfEightShownCarsIsByteExact) {
    FakeCar& player = race.Player();
    player.pose.position = {1.5f, -2.f, 0.25f};
    player.pose.eulerAngles = {0.f, 90.f, -1.f};
    player.pose.bodyRotationAngle = -12.5f;
    player.pose.steer = -0.555f;
    player.pose.brakeLightOn = true;
    player.pose.isDrift = true;
    player.pose.effectNitros = 2 | 4;
    player.gauges = {12.75f, 0.567f, 1.f, 0.f, 123.456f, {}};
    race.blur = true;
    race.eatTimes = {0.f, 0.f, 3.f, 0.f, 2.f};
    race.cars[0].pose.brakeLightOn = true;  // an auto-driven car never shows brake lights in the file

    const Bytes file = RecordOneFrame();
    // The frame is 4 bytes of clock, 8 * 28 of shown cars and 6 of player block, 234 in all.
    ASSERT_EQ(file.size(), 515u + 234u + 10u);
    EXPECT_EQ(Slice(file, 515, 4), (Bytes{0x00, 0x00, 0x4C, 0x41}));  // the player's clock, 12.75
    EXPECT_EQ(file[515 + 4], 0xA0);                                   // car 0: shown and blur only
    const std::size_t playerAt = 515 + 4 + 28 * 7;
    // The flags 0xF6 are shown 0x80, brake 0x40, blur 0x20, drift 0x10 and the nitro bits 6. At
    // the end, the angle -12.5 is stored as (-12.5 + 90) * 100 = 7750, bytes 46 1E, and the
    // steering as -55, byte C9.
    EXPECT_EQ(Slice(file, playerAt, 28),
              (Bytes{0xF6, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x80, 0x3E, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0x80, 0xBF, 0x46, 0x1E, 0xC9}));
    // Drift gauge 0.567 truncates to 56, cool-down 100, burn 0, speed 12345, bottles 0, 1 and 3 standing.
    EXPECT_EQ(Slice(file, playerAt + 28, 6), (Bytes{56, 100, 0, 0x39, 0x30, 0xD0}));
}

TEST_F(PlaybackWriter, OpponentsMoreThan100MetresAwayAreStoredHidden) {
    for (FakeCar& c : race.cars) {
        c.pose.passDistance = 5000.f;
    }
    race.cars[4].pose.isDrift = true;
    race.cars[4].pose.effectNitros = 1;
    race.cars[1].pose.passDistance = 5100.5f;
    race.cars[4].pose.passDistance = 4750.f;
    race.cars[5].pose.passDistance = 5100.f;  // exactly 100 m ahead: still shown

    const Bytes file = RecordOneFrame();
    // Cars 1 and 4 are hidden, at 100.5 m ahead and 250 m behind, and each saves the 15 bytes of
    // rotation, angle and steering: 234 - 30 = 204.
    ASSERT_EQ(file.size(), 515u + 204u + 10u);
    // Past the clock come car 0 shown, car 1 hidden and cars 2 and 3 shown. Records have no fixed
    // place, so the offset depends on which cars before it are hidden.
    const std::size_t car4 = 515 + 4 + 28 + 13 + 28 * 2;
    // Hidden: flags with bit 7 clear (the other bits still written), then the position alone.
    EXPECT_EQ(Slice(file, car4, 13),
              (Bytes{0x11, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x41}));
}

TEST_F(PlaybackWriter, EndMarkerAndLapTimesCloseTheFile) {
    race.race.circles = 2;
    // The third time is set on purpose although the race has two laps: it must not reach the file.
    race.Player().gauges.lapTimes = {31.5f, 30.25f, 99.f};
    const Bytes file = RecordOneFrame();
    ASSERT_GE(file.size(), 10u);
    EXPECT_EQ(Slice(file, file.size() - 10, 10), (Bytes{0x45, 0, 0x4E, 0, 0x44, 0, 0, 0, 0, 0}));
    // Lap 0 and lap 1 filled; the third stays 0 in a two-lap race.
    EXPECT_EQ(Slice(file, 7, 12), (Bytes{0, 0, 0xFC, 0x41, 0, 0, 0xF2, 0x41, 0, 0, 0, 0}));
    EXPECT_TRUE(playback.WriteEnded());
}

// Once the end is written, neither a second end nor a finishing step may add a byte, or the marker
// would no longer be the last thing in the file.
TEST_F(PlaybackWriter, EndIsWrittenOncePerRecording) {
    const Bytes once = RecordOneFrame();
    playback.WriteRecodeEnd();
    playback.UpdateRecode(true);
    EXPECT_EQ(FileBytes(), once);
}

TEST_F(PlaybackWriter, ValueCodesAreClampedToTheirFieldBeforeTruncation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The code is (angle + 90) * 100, held to 0..65535. Without the clamp 565.4 would give 65540,
    // which wraps to 4 in 16 bits. NaN has to be caught too, as converting it to an integer is
    // undefined.
    struct Yaw {
        float angle;
        int code;
    } yaws[] = {{-12.5f, 7750}, {0.f, 9000},    {-90.f, 0}, {-135.f, 0}, {565.4f, 65535},
                {565.f, 65500}, {900.f, 65535}, {nan, 0},   {-inf, 0},   {inf, 65535}};
    for (const Yaw& y : yaws) {
        SCOPED_TRACE(y.angle);
        EXPECT_EQ(Playback::YawCode(y.angle), y.code);
    }
    struct Steer {
        float steer;
        int code;
    } steers[] = {{-0.555f, -55}, {1.f, 100}, {-1.f, -100}, {0.009f, 0}, {1.7f, 100}, {-3.f, -100}, {nan, 0}};
    for (const Steer& s : steers) {
        SCOPED_TRACE(s.steer);
        EXPECT_EQ(Playback::SteerCode(s.steer), s.code);
    }
    // The signed code goes into the file as one byte, and -55 is 256 - 55 = 201, which is 0xC9.
    EXPECT_EQ(static_cast<std::uint8_t>(Playback::SteerCode(-0.555f)), 0xC9);
    // Both codes multiply by 100 and cut the fraction, but a gauge has one byte and a speed two:
    // 3.0 stops at 255 as a gauge and stays 300 as a speed.
    struct Gauge {
        float value;
        int gauge;
        int speed;
    } gauges[] = {{0.5f, 50, 50},         {1.f, 100, 100},     {-0.2f, 0, 0}, {3.f, 255, 300},
                  {123.456f, 255, 12345}, {700.f, 255, 65535}, {nan, 0, 0}};
    for (const Gauge& g : gauges) {
        SCOPED_TRACE(g.value);
        EXPECT_EQ(Playback::GaugeCode(g.value), g.gauge);
        EXPECT_EQ(Playback::SpeedCode(g.value), g.speed);
    }
}

TEST_F(PlaybackWriter, BottleByteCarriesTheFirstEightBottles) {
    struct Case {
        std::vector<float> eatTimes;
        int byte;
    } cases[] = {
        {{2.f, 0.f, 1.f, 0.f, -1.f}, 0x58},  // bottles 0 and 2 eaten
        {{}, 0x00},
        {std::vector<float>(10, 0.f), 0xFF},  // a ninth and tenth bottle have no bit
        {{0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 5.f, 0.f}, 0xFE},
    };
    playback.Init(&race);
    for (const Case& c : cases) {
        // The race is bound once, and GetNitroState looks at its eat times on each call. A bottle
        // counts as eaten only when its time is above zero, so -1 still stands: 0x40 + 0x10 + 0x08
        // = 0x58 for bottles 1, 3 and 4.
        race.eatTimes = c.eatTimes;
        EXPECT_EQ(playback.GetNitroState(), c.byte);
    }
    // The two old entries must disappear: the list is replaced by eight, not added to.
    std::vector<int> list = {9, 9};
    Playback::ReadNitroState(0x58, list);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 0, 1, 1, 0, 0, 0}));
}

TEST_F(PlaybackWriter, FramesComeEveryThreeHundredthsAndOnceMoreAtTheFinish) {
    playback.Init(&race);
    std::vector<int> framesAt;
    for (int step = 1; step <= 30; ++step) {
        const int before = playback.FpsCountTotal();
        playback.UpdateRecode(false);
        if (playback.FpsCountTotal() != before) {
            framesAt.push_back(step);
        }
    }
    // Thirty steps of 0.01 s also show that rounding in the summed time does not push a frame to a
    // later step.
    EXPECT_EQ(framesAt, (std::vector<int>{3, 6, 9, 12, 15, 18, 21, 24, 27, 30}));
    playback.UpdateRecode(true);
    // Step 30 has just taken a frame, and the finish takes another without waiting for the next
    // 0.03 s.
    EXPECT_EQ(playback.FpsCountTotal(), 11);
    playback.WriteRecodeEnd();
    EXPECT_EQ(FileBytes().size(), 515u + 11u * 234u + 10u);
}

// The calls on an unbound Playback have to return quietly, and a race that wants no recording must
// not even leave a head behind.
TEST_F(PlaybackWriter, NothingIsRecordedWhenRecordingIsOffOrNoRaceIsBound) {
    Playback unbound;
    unbound.UpdateRecode(true);
    unbound.WriteRecodeEnd();
    race.need = false;
    RecordOneFrame();
    EXPECT_FALSE(engine::Files::Exists(Playback::Filepath()));
}

TEST_F(PlaybackWriter, ANewRecordingReplacesTheLastAndARestartStartsOver) {
    RecordOneFrame();
    playback.PlayReset();  // the race is restarted
    // No second Init is needed: the race stays bound over PlayReset, and the next update writes a
    // new head.
    playback.UpdateRecode(true);
    // A fresh head, and the frame waits in the buffer: nothing of the old file is left.
    EXPECT_EQ(FileBytes().size(), 515u);
}

TEST_F(PlaybackWriter, ARecordingOverTheCapIsDroppedWithItsEnd) {
    // With a step as long as the frame interval, each update takes a frame and the cap is reached
    // sooner. The step count below keeps the loop finite if the cap never takes effect.
    race.step = 0.03f;
    playback.Init(&race);
    int steps = 0;
    while (!playback.IsAbandoned() && steps < 40000) {
        playback.UpdateRecode(false);
        ++steps;
    }
    ASSERT_TRUE(playback.IsAbandoned());
    EXPECT_GE(playback.SizeLimit(), Playback::FPS_BUFFER_LIMIT_LENGTH);
    playback.UpdateRecode(false);
    playback.UpdateRecode(true);
    playback.WriteRecodeEnd();
    // The head went to the file when recording began, so giving up has to remove that file and not
    // merely stop writing.
    EXPECT_FALSE(engine::Files::Exists(Playback::Filepath()));
}

TEST_F(PlaybackWriter, ARecordingTheDiskRefusesMidRaceIsSaidOnceAsAWarning) {
    engine::LogCapture log;
    playback.Init(&race);
    for (int i = 0; i < 3; ++i) playback.UpdateRecode(false);
    // The disk refuses the rest (here: something that cannot be appended to stands where the file was).
    std::filesystem::remove(Playback::Filepath());
    // A directory under the same name cannot be opened for appending. The head was already written
    // and one frame waits in the buffer, so the failure comes when the end tries to write it out.
    std::filesystem::create_directory(Playback::Filepath());
    playback.WriteRecodeEnd();
    // Further steps after the loss must stay silent, or each of them would add a warning to the
    // log.
    for (int i = 0; i < 30; ++i) playback.UpdateRecode(true);
    playback.WriteRecodeEnd();
    EXPECT_TRUE(playback.IsAbandoned());
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("this race's recording is lost: the frames cannot be written"));
    // The directory stands at the recording's own path, so it is cleared away before the test
    // ends.
    std::filesystem::remove_all(Playback::Filepath());
}

TEST_F(PlaybackWriter, ARaceWithoutItsGridIsNotRecorded) {
    // A recording needs 1 to 8 cars in slots below 8, with no slot taken twice. In the first case
    // cars 2 and 3 both claim slot 2, which leaves slot 3 without a car.
    struct Case {
        std::string name;
        void (*spoil)(FakeRace&);
    } cases[] = {
        {"two cars claim one slot", [](FakeRace& r) { r.cars[3].id = 2; }},
        {"a slot beyond the grid", [](FakeRace& r) { r.cars[3].id = 8; }},
        {"no cars", [](FakeRace& r) { r.cars.clear(); }},
        {"nine cars", [](FakeRace& r) { r = FakeRace(9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before p, so the race outlives the Playback that points to it.
        FakeRace spoilt;
        c.spoil(spoilt);
        Playback p;
        p.Init(&spoilt);
        p.UpdateRecode(true);
        p.WriteRecodeEnd();
        EXPECT_TRUE(p.IsAbandoned());
        EXPECT_FALSE(engine::Files::Exists(Playback::Filepath()));
    }
}

TEST_F(PlaybackWriter, SameRaceGivesTheSameBytes) {
    auto record = [this] {
        Playback p;
        p.Init(&race);
        for (int step = 0; step < 200; ++step) {
            // The state is set from the step number alone, so a second run feeds the recorder the
            // same values even though race still holds those of the first.
            race.Player().gauges.totalTime = 0.01f * static_cast<float>(step);
            race.Player().pose.position.z = 0.37f * static_cast<float>(step);
            race.cars[2].pose.steer = std::sin(0.1f * static_cast<float>(step));
            p.UpdateRecode(false);
        }
        p.UpdateRecode(true);
        p.WriteRecodeEnd();
        return FileBytes();
    };
    const Bytes first = record();
    EXPECT_EQ(record(), first);
}

// Angles come out in [0, 360): -90 gives 270. For -1e-7, adding 360 rounds to exactly 360 in a
// float, so that result has to fold once more to 0.
TEST(PlaybackAngles, CapAngleFoldsIntoOneTurn) {
    const float cases[][2] = {{0.f, 0.f},     {359.5f, 359.5f}, {360.f, 0.f}, {725.f, 5.f},
                              {-90.f, 270.f}, {-720.f, 0.f},    {-1e-7f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_FLOAT_EQ(Playback::CapAngle(c[0]), c[1]);
        EXPECT_LT(Playback::CapAngle(c[0]), 360.f);
    }
}
