/*
 * Records a race into one binary file and plays it back frame by frame. While recording, car poses
 * and the player's gauges are packed into `_data`, appended to the file whenever the next frame
 * might not fit, and closed with an end marker before the lap times are patched into the head.
 * Playback slides a window of the file through the same `_data` and hands out the frame that fits
 * the replay clock. Recording and reading therefore cannot overlap on one object, and PlayReset
 * must come between them. The field, value and text helpers at the end define the byte layout that
 * both directions share.
 */
#include "race/replay/Playback.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

static_assert(std::numeric_limits<float>::is_iec559, "the recording stores IEEE-754 floats");

namespace {

// Layout of the byte that starts every car record: the high bits are switches, the low three carry
// the nitro effects. A shown car with brake lights and nitro 2 stores 0x80 | 0x40 | 0x02 = 0xC2.
// FLAG_SHOWN also decides the record's length, so the reader must test it before it can find the
// next car.
constexpr std::uint8_t FLAG_SHOWN = 0x80;
constexpr std::uint8_t FLAG_BRAKE = 0x40;
constexpr std::uint8_t FLAG_RADIAL_BLUR = 0x20;
constexpr std::uint8_t FLAG_DRIFT = 0x10;
constexpr std::uint8_t FLAG_NITRO_MASK = 0x07;
// Three gauge bytes, a two-byte speed and the bottle byte, written once after the last car. The
// reader adds this to the length of a frame, so it must change together with AppendFrame.
constexpr int PLAYER_BLOCK_LENGTH = 6;
constexpr int BOTTLE_BITS = 8;
// Bottle 0 sits in the highest bit. Writer and reader both index this table, which keeps the order
// the same on both sides.
constexpr std::uint8_t BOTTLE_BIT[BOTTLE_BITS] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
// "END" in UTF-16LE and two zero units.
constexpr std::uint8_t END_MARKER[Playback::FPS_BUFFER_END_LENGTH] = {0x45, 0, 0x4E, 0, 0x44, 0, 0, 0, 0, 0};
// A file longer than this is not a recording (the writer stops at about 6 MiB); it keeps every offset in an int.
constexpr std::int64_t READ_FILE_LIMIT = 64ll * 1024 * 1024;

// value x 100 clamped into [lo, hi] and truncated toward zero; NaN gives 0.
float Scaled(float value, float lo, float hi) {
    const float code = value * 100.f;
    // std::clamp lets a NaN through, and converting that to an integer in the callers would be
    // undefined. Infinities need no test, as the clamp brings them to a bound.
    if (std::isnan(code)) {
        return 0.f;
    }
    // Truncated, not rounded: 0.375 becomes 37 and -0.375 becomes -37, so a decoded value lies up
    // to 0.01 closer to zero than the original.
    return std::trunc(std::clamp(code, lo, hi));
}

// Finite and within +-limit on each axis (NaN fails every comparison).
bool Within(const engine::Vector3& v, float limit) {
    return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

}  // namespace

// A frame every 0.03 s gives about 33 frames per second of step time. Computer-driven cars further
// than 100 from the player along the track are stored without their turn.
Playback::Playback() : fpsDeltaTime(0.03f), carHideDistance(100.f), PLAYBACK_RECODE_FILE_NAME("recode.bin") {}

// The name is fixed, so there is one recording at a time and a new one replaces the last.
std::filesystem::path Playback::Filepath() {
    return engine::DataFolder::Path() / "recode.bin";
}

std::filesystem::path Playback::UploadPath() {
    return engine::DataFolder::Path() / "recode.z7";
}

// The reset does not touch the race pointer, so it can run first. With a null race the object can
// still read a recording, but UpdateRecode and WriteRecodeEnd do nothing.
void Playback::Init(const RecodeRaceSource* race) {
    PlayReset();
    raceManager = race;
}

// Clears the state of both recording and playback. It must run before a recording is played again
// from the start, since readEnd otherwise stays set and ReadRecodeBody keeps answering
// READ_ERROR_END. The race pointer, the contents of `_data` and the file on disk are left as they
// are.
void Playback::PlayReset() {
    fpsCountTotal = 0;
    fpsBufferUsed = 0;
    prewFpsIndex = 0;
    regionTotal = 0;
    searchStart = 0;
    sizeLimit = 0;
    fpsDeltaTimeCount = 0.f;
    writeEnd = false;
    readEnd = false;
    firstRead = true;
    recodeCarNum = 0;
    fileLength = 0;
    lastClock = 0.f;
    prewList.clear();
    prewNitro.clear();
}

// ---- recording ----

void Playback::Abandon(std::string_view why, bool written) {
    // A file that refuses a write loses the race's replay: said as a warning, so it shows on the console too, once,
    // as the recording stops here.
    const std::string line = written ? "Playback: this race's recording is lost: " + std::string(why) +
                                           " (the disk may be full); the race goes on without it"
                                     : "Playback: recording given up: " + std::string(why);
    if (written) {
        engine::LogWarning(line);
    } else {
        engine::Log(line);
    }
    // The byte counter doubles as the "given up" mark: at the limit UpdateRecode takes no more
    // frames until PlayReset sets it back to 0.
    sizeLimit = FPS_BUFFER_LIMIT_LENGTH;
    DeleteRecodeFile();
}

// Called once per race step; records at most one frame per call. `force` takes a frame at once,
// whatever time has gathered, and restarts the interval.
void Playback::UpdateRecode(bool force) {
    if (raceManager == nullptr || !raceManager->RecodeNeedPlayBack()) {
        return;
    }
    // Reached both after Abandon and when the file has grown to its limit by itself. A recording
    // that hits the limit is deleted, not kept as a shortened one.
    if (sizeLimit >= FPS_BUFFER_LIMIT_LENGTH) {
        DeleteRecodeFile();
        return;
    }
    // Nothing may follow the end marker, because the reader looks for it in the last bytes of the
    // file.
    if (writeEnd) {
        return;
    }
    fpsDeltaTimeCount += raceManager->RecodeStepTime();
    if (!force && fpsDeltaTimeCount < fpsDeltaTime) {
        return;
    }
    // The remainder is carried over so the average rate holds. With steps of 0.02 s the count goes
    // 0.02, then 0.04 (frame, 0.01 kept), then 0.03 (frame). After one long step the surplus is
    // worked off by a frame in each of the next calls.
    fpsDeltaTimeCount = force ? 0.f : fpsDeltaTimeCount - fpsDeltaTime;
    // The head is written late, with the first frame, when the list of cars is asked for. It also
    // allocates `_data`, so no frame can be appended before it has succeeded.
    if (fpsCountTotal == 0 && !WriteRecodeHead()) {
        return;
    }
    ++fpsCountTotal;
    // Flushes while a frame with every car shown would still fit. Without this the field writers
    // would drop the bytes past the end of the buffer without any error, and the file would hold a
    // cut frame.
    if (fpsBufferUsed + FPS_BUFFER_BODY_LENGTH * recodeCarNum + FPS_BUFFER_BODY_HEAD_LENGTH >= FPS_MAX_LENGTH &&
        !WriteRecodeBody()) {
        return;
    }
    if (!AppendFrame()) {
        Abandon("a car of the race is missing");
    }
}

// Builds the head in `_data`: race fields, one empty slot per possible lap, then a table row per
// car. Returns false when nothing was written; the recording is then abandoned, unless there was
// no race at all.
bool Playback::WriteRecodeHead() {
    _data.assign(FPS_MAX_LENGTH, 0);
    fpsBufferUsed = 0;
    // Files are only ever appended to, so an older recording has to go first or the new head would
    // land behind it.
    DeleteRecodeFile();
    if (raceManager == nullptr) {
        return false;
    }
    const std::vector<const RecodeCarSource*> cars = raceManager->RecodeCars();
    const int n = static_cast<int>(cars.size());
    if (n < 1 || n > RaceConst::MAX_PLAYERS) {
        Abandon("the race has " + std::to_string(n) + " cars");
        return false;
    }
    const RecodeRaceInfo race = raceManager->RecodeRace();
    recodeCarNum = n;
    int pos = 0;
    RecodeByte(pos, static_cast<std::uint8_t>(n));
    RecodeInt32(pos, race.trackGid);
    RecodeByte(pos, race.direction == RaceConst::RoadDirection::Positive ? 1 : 0);
    RecodeByte(pos, static_cast<std::uint8_t>(std::clamp(race.circles, 1, RaceConst::MAX_CIRCLES)));
    // Lap times are not known yet. The zeros reserve their place, and WriteTimeRecoder overwrites
    // them when the race is over.
    for (int lap = 0; lap < RaceConst::MAX_CIRCLES; ++lap) {
        RecodeFloat(pos, 0.f);
    }
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    for (const RecodeCarSource* car : cars) {
        const int id = car != nullptr ? car->RecodeCarId() : -1;
        // With n cars, ids inside 0 .. n-1 and no repeats, every table row is filled exactly once.
        // Frames carry no ids, so the row number is the only link between a car's head data and
        // its samples.
        if (id < 0 || id >= n || seen[static_cast<std::size_t>(id)]) {
            Abandon("car ids are not the grid slots 0 .. " + std::to_string(n - 1));
            return false;
        }
        seen[static_cast<std::size_t>(id)] = true;
        const RecodeCarInfo info = car->RecodeInfo();
        // Rows are placed by id, not by the order in which the race lists its cars.
        pos = FPS_BUFFER_HEAD_LENGTH + FPS_BUFFER_EACH_HEAD_LENGTH * id;
        RecodeInt32(pos, info.carGid);
        RecodeInt32(pos, info.carPaint);
        RecodeFloat(pos, info.topSpeed);
        RecodeString(pos, info.playerName, FPS_BUFFER_EACH_NAME_LENGTH);
    }
    const int headLength = FPS_BUFFER_HEAD_LENGTH + FPS_BUFFER_EACH_HEAD_LENGTH * n;
    if (!WriteFile(Filepath(), _data.data(), headLength)) {
        Abandon("the head cannot be written", true);
        return false;
    }
    std::fill(_data.begin(), _data.begin() + headLength, std::uint8_t{0});
    return true;
}

// Adds one frame at fpsBufferUsed: the clock, a record per car in id order, and the player block.
// With two cars, one of them hidden, that is 4 + 28 + 13 + 6 = 51 bytes. False means that the
// racer or one of the recorded cars is gone.
bool Playback::AppendFrame() {
    const std::vector<const RecodeCarSource*> cars = raceManager->RecodeCars();
    const RecodeCarSource* racer = raceManager->RecodeRacer();
    if (racer == nullptr) {
        return false;
    }
    // The cars are sorted into id slots again for each frame. A slot left empty shows that a car
    // has disappeared since the head was written.
    std::vector<const RecodeCarSource*> byId(static_cast<std::size_t>(recodeCarNum), nullptr);
    for (const RecodeCarSource* car : cars) {
        const int id = car != nullptr ? car->RecodeCarId() : -1;
        if (id >= 0 && id < recodeCarNum) {
            byId[static_cast<std::size_t>(id)] = car;
        }
    }
    const RecodePlayerGauges gauges = racer->RecodeGauges();
    const RecodeCarPose racerPose = racer->RecodePose();
    const float racerPass = racerPose.passDistance;
    const bool blur = raceManager->RecodeRadialBlur();

    int pos = fpsBufferUsed;
    RecodeFloat(pos, gauges.totalTime);
    for (const RecodeCarSource* car : byId) {
        if (car == nullptr) {
            return false;
        }
        RecodeCarPose pose = car == racer ? racerPose : car->RecodePlace();
        // Distance is measured along the track, and only for computer-driven cars, so a player's
        // car is always stored in full.
        const bool hidden = pose.isAutoDriver && std::fabs(pose.passDistance - racerPass) > carHideDistance;
        // RecodeTurn is asked only for the cars whose angles will be stored. The racer's full pose
        // was already fetched above.
        if (!hidden && car != racer) {
            pose.eulerAngles = car->RecodeTurn();
        }
        std::uint8_t flags = static_cast<std::uint8_t>(pose.effectNitros & FLAG_NITRO_MASK);
        if (!hidden) {
            flags |= FLAG_SHOWN;
        }
        // Brake lights are recorded for player-driven cars alone; a computer-driven car always
        // reads back as not braking.
        if (!pose.isAutoDriver && pose.brakeLightOn) {
            flags |= FLAG_BRAKE;
        }
        if (blur) {
            flags |= FLAG_RADIAL_BLUR;
        }
        if (pose.isDrift) {
            flags |= FLAG_DRIFT;
        }
        RecodeByte(pos, flags);
        RecodeVector(pos, pose.position);
        if (!hidden) {
            RecodeVector(pos, pose.eulerAngles);
            Recodeushort(pos, YawCode(pose.bodyRotationAngle));
            RecodeByte(pos, static_cast<std::uint8_t>(SteerCode(pose.steer)));
        }
    }
    RecodeByte(pos, GaugeCode(gauges.driftNitroProgress));
    RecodeByte(pos, GaugeCode(gauges.stockNitroCoolTime));
    RecodeByte(pos, GaugeCode(gauges.stockNitroProgress));
    Recodeushort(pos, SpeedCode(gauges.speedKM));
    RecodeByte(pos, GetNitroState());
    // Moved only once the whole frame is in the buffer, so a frame given up halfway is never
    // flushed.
    fpsBufferUsed = pos;
    return true;
}

// Appends and counts the bytes toward the size limit. An empty block succeeds without touching the
// disk, which lets WriteRecodeEnd flush a buffer that holds nothing.
bool Playback::WriteFile(const std::filesystem::path& path, const std::uint8_t* data, int length) {
    if (length <= 0) {
        return true;
    }
    if (!engine::Files::Append(path, std::span<const std::uint8_t>(data, static_cast<std::size_t>(length)))) {
        return false;
    }
    sizeLimit += length;
    return true;
}

bool Playback::WriteRecodeBody() {
    const int used = fpsBufferUsed;
    fpsBufferUsed = 0;
    if (!WriteFile(Filepath(), _data.data(), used)) {
        Abandon("the frames cannot be written", true);
        return false;
    }
    return true;
}

void Playback::WriteRecodeEnd() {
    // Once per recording: a second call would put a second marker after the first, which the reader then takes
    // for frame data.
    if (fpsCountTotal == 0 || writeEnd || raceManager == nullptr || !raceManager->RecodeNeedPlayBack() ||
        IsAbandoned()) {
        return;
    }
    // Set before the writes, so a failure below cannot lead to a second attempt. The order
    // matters: the remaining frames go first, the marker after them, and the lap times last, as
    // these are written in place inside the head and do not move the end of the file.
    writeEnd = true;
    if (!WriteRecodeBody()) {
        return;
    }
    if (!WriteFile(Filepath(), END_MARKER, FPS_BUFFER_END_LENGTH)) {
        Abandon("the end cannot be written", true);
        return;
    }
    if (!WriteTimeRecoder()) {
        Abandon("the lap times cannot be written", true);
    }
}

bool Playback::WriteTimeRecoder() {
    const RecodeCarSource* racer = raceManager != nullptr ? raceManager->RecodeRacer() : nullptr;
    if (racer == nullptr) {
        return false;
    }
    const RecodePlayerGauges gauges = racer->RecodeGauges();
    // Clamped just as in the head, so the number of times written equals the lap count the reader
    // will use. Slots of further laps keep their zeros.
    const int circles = std::clamp(raceManager->RecodeRace().circles, 1, RaceConst::MAX_CIRCLES);
    std::uint8_t bytes[4 * RaceConst::MAX_CIRCLES];
    for (int lap = 0; lap < circles; ++lap) {
        const auto bits = std::bit_cast<std::uint32_t>(gauges.lapTimes[static_cast<std::size_t>(lap)]);
        for (int b = 0; b < 4; ++b) {
            // Low byte first, the order ReadFloat expects: 1.0f has the bits 0x3F800000 and is
            // stored as 00 00 80 3F.
            bytes[lap * 4 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
        }
    }
    // Overwrites bytes that are already in the file, so sizeLimit does not grow.
    return engine::Files::WriteAt(Filepath(), FPS_BUFFER_HEAD_LENGTH_1,
                                  std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(circles * 4)));
}

void Playback::DeleteRecodeFile() {
    if (engine::Files::Exists(Filepath())) {
        engine::Files::Delete(Filepath());
    }
}

// ---- reading ----

int Playback::ReadRecodeHead(int& carNum, int& dir, int& roadGId, int& circles, std::vector<float>* times,
                             std::vector<int>* carGID, std::vector<int>* paint, std::vector<std::string>* name,
                             std::vector<float>* topSpeed) {
    // All five lists are required. They come back empty on every later error, except that the lap
    // times are filled once the race fields have been accepted.
    if (times == nullptr || carGID == nullptr || paint == nullptr || name == nullptr || topSpeed == nullptr) {
        return READ_ERROR_PARAMS;
    }
    carNum = 0;
    times->clear();
    carGID->clear();
    paint->clear();
    name->clear();
    topSpeed->clear();
    const std::filesystem::path path = Filepath();
    if (!engine::Files::Exists(path)) {
        return READ_ERROR_FILE_NOT_EXITS;
    }
    const std::int64_t length = engine::Files::Length(path);
    const auto headBytes = engine::Files::ReadRange(path, 0, FPS_BUFFER_HEAD_LENGTH);
    if (length < 0 || length > READ_FILE_LIMIT || !headBytes || headBytes->size() < FPS_BUFFER_HEAD_LENGTH) {
        return READ_ERROR_UNKNOW;
    }
    // `_data` serves as scratch space here, so this call discards the frame window. Call it before
    // playback starts, not between two ReadRecodeBody calls.
    _data = *headBytes;
    int pos = 0;
    const int n = ReadByte(pos);
    const int gid = ReadInt32(pos);
    const int direction = ReadByte(pos);
    const int laps = ReadByte(pos);
    if (n < 1 || n > RaceConst::MAX_PLAYERS || gid < 0 || direction > 1 || laps < 1 || laps > RaceConst::MAX_CIRCLES) {
        return READ_ERROR_UNKNOW;
    }
    std::vector<float> lapTimes;
    for (int lap = 0; lap < laps; ++lap) {
        const float t = ReadFloat(pos);
        // Zero is accepted, since that is what the head holds until the race is finished.
        if (!std::isfinite(t) || t < 0.f) {
            return READ_ERROR_UNKNOW;
        }
        lapTimes.push_back(t);
    }
    // Handed out before the end marker is checked: a caller that gets READ_ERROR_NOT_COMPLETE
    // still learns the track, direction, laps and number of cars.
    carNum = n;
    roadGId = gid;
    dir = direction;
    circles = laps;
    *times = lapTimes;

    const auto end = engine::Files::ReadRange(
        path, static_cast<std::uint64_t>(std::max<std::int64_t>(0, length - FPS_BUFFER_END_LENGTH)),
        FPS_BUFFER_END_LENGTH);
    // Only the six bytes of the three letters are compared; the zero units behind them are not.
    if (!end || end->size() < FPS_BUFFER_END_LENGTH || length < FPS_BUFFER_HEAD_LENGTH + FPS_BUFFER_END_LENGTH ||
        !std::equal(END_MARKER, END_MARKER + 6, end->begin())) {
        return READ_ERROR_NOT_COMPLETE;
    }
    const int tableLength = FPS_BUFFER_EACH_HEAD_LENGTH * n;
    if (length < FPS_BUFFER_HEAD_LENGTH + tableLength + FPS_BUFFER_END_LENGTH) {
        return READ_ERROR_UNKNOW;
    }
    const auto table = engine::Files::ReadRange(path, FPS_BUFFER_HEAD_LENGTH, static_cast<std::size_t>(tableLength));
    if (!table) {
        return READ_ERROR_OUT_OF_MEMORY;
    }
    if (table->size() < static_cast<std::size_t>(tableLength)) {
        return READ_ERROR_UNKNOW;
    }
    _data = *table;
    std::vector<int> gids, paints;
    std::vector<float> speeds;
    std::vector<std::string> names;
    // `_data` now starts at the car table, so positions count from its first row.
    pos = 0;
    for (int k = 0; k < n; ++k) {
        gids.push_back(ReadInt32(pos));
        paints.push_back(ReadInt32(pos));
        const float speed = ReadFloat(pos);
        // One row with an unusable top speed rejects the file. The rows gather in local lists
        // first, so the caller never sees half a table.
        if (!std::isfinite(speed) || speed <= 0.f) {
            return READ_ERROR_UNKNOW;
        }
        speeds.push_back(speed);
        names.push_back(Utf16ToUtf8(ReadString(pos, FPS_BUFFER_EACH_NAME_LENGTH)));
    }
    *carGID = std::move(gids);
    *paint = std::move(paints);
    *topSpeed = std::move(speeds);
    *name = std::move(names);
    return READ_ERROR_NONE;
}

// Replaces `_data` with exactly `count` bytes from the file offset `offset`. If the read fails or
// comes up short, the window stays empty. A count of zero or less succeeds, also with an empty
// window.
bool Playback::LoadWindow(const std::filesystem::path& path, std::int64_t offset, std::int64_t count) {
    // Let go of the old window (or the write buffer) before reading the next: clear() would keep its megabyte
    // while the new one is read.
    std::vector<std::uint8_t>().swap(_data);
    if (count <= 0) {
        return true;
    }
    auto bytes = engine::Files::ReadRange(path, static_cast<std::uint64_t>(offset), static_cast<std::size_t>(count));
    if (!bytes || bytes->size() != static_cast<std::size_t>(count)) {
        return false;
    }
    _data = std::move(*bytes);
    return true;
}

// Parses the frame at searchStart. The position, the clock and the outputs change only after every
// check has passed, so a refused frame leaves them as they were.
bool Playback::ReadFrame(int carNum, std::vector<PBData>& pbdata, std::vector<int>* nitroList, float& clock) {
    // The frame's exact length first: flags decide 13 or 28 bytes per car, and a cut frame is never parsed.
    const std::int64_t window = static_cast<std::int64_t>(_data.size());
    std::int64_t end = searchStart + 4;
    for (int k = 0; k < carNum; ++k) {
        if (end + 1 > window) {
            return false;
        }
        end += (_data[static_cast<std::size_t>(end)] & FLAG_SHOWN) ? FPS_BUFFER_BODY_LENGTH : FPS_BUFFER_HIDDEN_LENGTH;
    }
    end += PLAYER_BLOCK_LENGTH;
    if (end > window) {
        return false;
    }

    int pos = searchStart;
    const float ft = ReadFloat(pos);
    // An equal clock is allowed: frames before the start all read 0, and ReadRecodeBody may step
    // back and read the same frame again while lastClock already holds its time.
    if (!std::isfinite(ft) || ft < lastClock || ft > lastClock + FRAME_CLOCK_MAX_STEP) {
        return false;
    }
    std::vector<PBData> frame(static_cast<std::size_t>(carNum));
    for (int k = 0; k < carNum; ++k) {
        PBData& s = frame[static_cast<std::size_t>(k)];
        const std::uint8_t flags = ReadByte(pos);
        s.world = ReadVector(pos);
        s.hide = (flags & FLAG_SHOWN) == 0;
        if (!Within(s.world, WORLD_LIMIT)) {
            return false;
        }
        if (!s.hide) {
            s.rotate = ReadVector(pos);
            if (!Within(s.rotate, ANGLE_LIMIT)) {
                return false;
            }
            // Undoes YawCode: a stored 4500 gives 45 - 90 = -45 degrees.
            s.driftAngle = static_cast<float>(Readushort(pos)) / 100.f - 90.f;
            // The byte is signed: 0xCE is -50 and gives a steer of -0.5.
            s.carSteer = static_cast<float>(static_cast<std::int8_t>(ReadByte(pos))) / 100.f;
            s.carBrake = (flags & FLAG_BRAKE) != 0;
            s.carRadialBlur = (flags & FLAG_RADIAL_BLUR) != 0;
            s.isDrift = (flags & FLAG_DRIFT) != 0;
            s.flagNitro = flags & FLAG_NITRO_MASK;
        }
    }
    // The player block follows the last car whether that record is shown or not.
    PBData& player = frame.back();
    const float drift = static_cast<float>(ReadByte(pos)) / 100.f;
    const float cool = static_cast<float>(ReadByte(pos)) / 100.f;
    const float stock = static_cast<float>(ReadByte(pos)) / 100.f;
    const float speed = static_cast<float>(Readushort(pos)) / 100.f;
    const std::uint8_t bottles = ReadByte(pos);
    // The block's bytes were read above in either case to keep the position right. For a hidden
    // last car they are dropped: its gauges and clock stay 0 and the bottle list is left alone.
    if (!player.hide) {
        player.driftNitroProgress = drift;
        player.nitroCoolTime = cool;
        player.stockNitroProgress = stock;
        player.currentSpeed = speed;
        player.currentTime = ft;
        if (nitroList != nullptr) {
            ReadNitroState(bottles, *nitroList);
        }
    }
    searchStart = pos;
    lastClock = ft;
    clock = ft;
    pbdata = std::move(frame);
    return true;
}

// Hands out the poses for the clock `time`. A call takes at most one new frame, plus the run of
// zero-clock frames when `skip` is set; if the next frame is not due, the last one is repeated.
// READ_ERROR_NONE can come with an empty `pbdata`, so callers must check for samples before using
// them.
int Playback::ReadRecodeBody(int carNum, float time, std::vector<PBData>* pbdata, std::vector<int>* nitroList,
                             bool skip) {
    if (carNum < 1 || carNum > RaceConst::MAX_PLAYERS || pbdata == nullptr || !std::isfinite(time)) {
        return READ_ERROR_PARAMS;
    }
    pbdata->clear();
    if (readEnd) {
        return READ_ERROR_END;
    }
    const std::int64_t head = FPS_BUFFER_HEAD_LENGTH + FPS_BUFFER_EACH_HEAD_LENGTH * carNum;
    // The longest a frame can be, with every car shown. It is the margin that keeps frames from
    // being cut at the window's edge.
    const int frameMax = FPS_BUFFER_BODY_HEAD_LENGTH + FPS_BUFFER_BODY_LENGTH * carNum;
    // The file is looked up only when a window of it is read: the frames of the window in memory need no disk
    // (finding the data folder and the file every step was a good part of a replay's cost).
    std::filesystem::path path;
    auto findFile = [&path] {
        path = Filepath();
        return engine::Files::Exists(path);
    };

    if (firstRead) {
        if (!findFile()) {
            return READ_ERROR_FILE_NOT_EXITS;
        }
        // Cleared only once the file was found, so a missing file is looked for again on the next
        // call.
        firstRead = false;
        regionTotal = 0;
        searchStart = 0;
        prewFpsIndex = 0;
        lastClock = 0.f;
        _data.clear();
        fileLength = engine::Files::Length(path);
        if (fileLength < head + FPS_BUFFER_END_LENGTH || fileLength > READ_FILE_LIMIT) {
            // Shorter than its head and end marker (or absurdly long): not a recording.
            readEnd = true;
            return READ_ERROR_UNKNOW;
        }
        const std::int64_t count = std::min<std::int64_t>(FPS_MAX_LENGTH, fileLength - FPS_BUFFER_END_LENGTH - head);
        if (!LoadWindow(path, head, count)) {
            return READ_ERROR_UNKNOW;
        }
    }
    const std::int64_t dataEnd = fileLength - FPS_BUFFER_END_LENGTH;  // the last 10 bytes are never frame data
    if (head + regionTotal + searchStart >= dataEnd) {
        readEnd = true;
        return READ_ERROR_END;
    }
    auto windowAtEnd = [&] { return head + regionTotal + static_cast<std::int64_t>(_data.size()) == dataEnd; };
    // Too little may be left in the window for a full frame, so a new window is loaded from the
    // first unread byte. The place in the file does not move: regionTotal 0 with searchStart 9000
    // becomes 9000 with 0. A window that already reaches the end of the data is used up as it is.
    if (searchStart + frameMax >= static_cast<int>(_data.size()) && !windowAtEnd()) {
        if (!findFile()) {
            return READ_ERROR_FILE_NOT_EXITS;
        }
        regionTotal += searchStart;
        searchStart = 0;
        prewFpsIndex = 0;
        const std::int64_t count = std::min<std::int64_t>(FPS_MAX_LENGTH, dataEnd - head - regionTotal);
        if (!LoadWindow(path, head + regionTotal, count)) {
            return READ_ERROR_UNKNOW;
        }
    }
    if (_data.empty()) {
        return READ_ERROR_OUT_OF_MEMORY;
    }
    const int window = static_cast<int>(_data.size());
    // In the last window frames may run up to its final byte. Elsewhere a frame may start only
    // where even the longest one still fits.
    const int limit = windowAtEnd() ? window : window - frameMax;
    if (searchStart >= limit) {
        return READ_ERROR_NONE;
    }

    // Makes the frame just read the current one. prewFpsIndex then points behind it, at the next
    // frame, which is where a later look ahead returns to.
    auto accept = [&] {
        prewList = *pbdata;
        if (nitroList) {
            prewNitro = *nitroList;
        }
        prewFpsIndex = searchStart;
    };
    bool readOne = false;
    for (;;) {
        // Kept because ReadFrame moves searchStart past the frame, and the frame may have to be
        // read again.
        const int frameStart = searchStart;
        float ft = 0.f;
        if (!ReadFrame(carNum, *pbdata, nitroList, ft)) {
            // A cut or corrupt frame ends the playback: nothing after it can be trusted. A frame this call already
            // read is still handed out.
            readEnd = true;
            if (readOne) {
                return READ_ERROR_NONE;
            }
            pbdata->clear();
            return READ_ERROR_END;
        }
        readOne = true;
        // Frames recorded before the race clock started all carry time 0. With `skip` the loop
        // runs through them in one call, and the last of them becomes the current frame.
        if (ft == 0.f && skip) {
            accept();
            if (searchStart < limit) {
                continue;
            }
            return READ_ERROR_NONE;
        }
        if (ft == 0.f && time == 0.f) {
            accept();
            return READ_ERROR_NONE;
        }
        if (ft > time && prewList.empty()) {
            // The first frame of this playback lies after the clock: the cars wait at its poses, and the frame is
            // read again (and taken) once the clock has reached it.
            searchStart = frameStart;
            return READ_ERROR_NONE;
        }
        // Example: the frame at 1.00 was taken, the next lies at 1.03 and the clock is 1.02. The
        // later frame is read, the position goes back to its start, and the poses of 1.00 are
        // given out again. At a clock of 1.04 it is read once more and taken.
        if (ft > time && prewList.back().currentTime <= time) {
            searchStart = prewFpsIndex;
            // The clock stands before the next frame: the cars and the bottles stay as the last frame had them.
            *pbdata = prewList;
            if (nitroList) {
                *nitroList = prewNitro;
            }
            return READ_ERROR_NONE;
        }
        if (ft <= time) {
            accept();
            return READ_ERROR_NONE;
        }
        if (searchStart >= limit) {
            return READ_ERROR_NONE;
        }
    }
}

// Reads the float at `index` in the current buffer and moves `index` past it. If four bytes do not
// fit there, it returns 0 and leaves `index` alone.
float Playback::GetCurrentTime(int& index) const {
    if (index < 0 || static_cast<std::size_t>(index) + 4 > _data.size()) {
        return 0.f;
    }
    return ReadFloat(index);
}

// One bit per bottle, set while its eat time is zero or below. Times of 0, 3.2 and 0 give 0x80 |
// 0x20 = 0xA0. Bottles after the eighth are not recorded.
std::uint8_t Playback::GetNitroState() const {
    if (raceManager == nullptr) {
        return 0;
    }
    const std::vector<float> eatTimes = raceManager->RecodeBottleEatTimes();
    std::uint8_t state = 0;
    const std::size_t count = std::min<std::size_t>(eatTimes.size(), BOTTLE_BITS);
    for (std::size_t i = 0; i < count; ++i) {
        if (eatTimes[i] <= 0.f) {
            state |= BOTTLE_BIT[i];
        }
    }
    return state;
}

// Always yields eight entries. Places beyond the track's real bottles read 0, as their bits were
// never set.
void Playback::ReadNitroState(std::uint8_t state, std::vector<int>& nitroList) {
    nitroList.clear();
    for (std::uint8_t bit : BOTTLE_BIT) {
        nitroList.push_back((state & bit) != 0 ? 1 : 0);
    }
}

// ---- fields ----

namespace {
// The file is little-endian; on a little-endian machine its bytes are the value's own and are copied whole.
template <class T>
void PutLE(std::vector<std::uint8_t>& data, int& pos, T bits) {
    // A value that does not fit whole is dropped, yet the position still advances. Writing can
    // therefore not run past the buffer, but the caller gets no sign of the loss and has to make
    // room beforehand.
    if (pos >= 0 && static_cast<std::size_t>(pos) + sizeof(T) <= data.size()) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(data.data() + pos, &bits, sizeof(T));
        } else {
            for (std::size_t b = 0; b < sizeof(T); ++b) {
                data[static_cast<std::size_t>(pos) + b] = static_cast<std::uint8_t>(bits >> (8 * b));
            }
        }
    }
    pos += static_cast<int>(sizeof(T));
}

template <class T>
T GetLE(const std::vector<std::uint8_t>& data, int& pos) {
    T bits = 0;
    // A field that does not lie fully inside the buffer reads as 0, and the position moves on all
    // the same. Callers check lengths first where a real 0 must be told apart.
    if (pos >= 0 && static_cast<std::size_t>(pos) + sizeof(T) <= data.size()) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bits, data.data() + pos, sizeof(T));
        } else {
            for (std::size_t b = 0; b < sizeof(T); ++b) {
                bits = static_cast<T>(bits | (static_cast<T>(data[static_cast<std::size_t>(pos) + b]) << (8 * b)));
            }
        }
    }
    pos += static_cast<int>(sizeof(T));
    return bits;
}
}  // namespace

void Playback::RecodeByte(int& pos, std::uint8_t v) {
    PutLE<std::uint8_t>(_data, pos, v);
}
void Playback::RecodeInt32(int& pos, std::int32_t v) {
    PutLE<std::uint32_t>(_data, pos, static_cast<std::uint32_t>(v));
}
void Playback::RecodeFloat(int& pos, float v) {
    PutLE<std::uint32_t>(_data, pos, std::bit_cast<std::uint32_t>(v));
}
void Playback::RecodeVector(int& pos, const engine::Vector3& v) {
    RecodeFloat(pos, v.x);
    RecodeFloat(pos, v.y);
    RecodeFloat(pos, v.z);
}
void Playback::Recodeushort(int& pos, std::uint16_t v) {
    PutLE<std::uint16_t>(_data, pos, v);
}

// `count` is in bytes, two per UTF-16 unit. Longer names are cut, shorter ones padded with zeros:
// "Al" in 6 bytes is 41 00 6C 00 00 00. A name that fills the field has no terminator.
void Playback::RecodeString(int& pos, std::string_view text, int count) {
    const std::u16string units = Utf8ToUtf16(text);
    for (int i = 0; i < count; ++i) {
        const std::size_t unit = static_cast<std::size_t>(i / 2);
        const char16_t u = unit < units.size() ? units[unit] : u'\0';
        RecodeByte(pos, static_cast<std::uint8_t>((i % 2) == 0 ? (u & 0xFF) : (u >> 8)));
    }
}

std::uint8_t Playback::ReadByte(int& pos) const {
    return GetLE<std::uint8_t>(_data, pos);
}
std::int32_t Playback::ReadInt32(int& pos) const {
    return static_cast<std::int32_t>(GetLE<std::uint32_t>(_data, pos));
}
float Playback::ReadFloat(int& pos) const {
    return std::bit_cast<float>(GetLE<std::uint32_t>(_data, pos));
}
engine::Vector3 Playback::ReadVector(int& pos) const {
    const float x = ReadFloat(pos);
    const float y = ReadFloat(pos);
    const float z = ReadFloat(pos);
    return {x, y, z};
}
std::uint16_t Playback::Readushort(int& pos) const {
    return GetLE<std::uint16_t>(_data, pos);
}

// Returns the padding zeros too; Utf16ToUtf8 stops at the first. An odd `count` skips its last
// byte, so the position advances by exactly what RecodeString wrote.
std::u16string Playback::ReadString(int& pos, int count) const {
    std::u16string units;
    for (int i = 0; i + 1 < count; i += 2) {
        units.push_back(static_cast<char16_t>(GetLE<std::uint16_t>(_data, pos)));
    }
    if (count % 2 != 0) {
        ++pos;
    }
    return units;
}

// ---- values ----

float Playback::CapAngle(float angle) {
    // fmod keeps the sign, so -30 stays -30 and becomes 330 below.
    float a = std::fmod(angle, 360.f);
    if (a < 0.f) {
        a += 360.f;
    }
    // For a tiny negative angle the sum rounds up to exactly 360, which would fall outside the
    // range [0, 360).
    return a >= 360.f ? 0.f : a;
}

// Shifts by 90 degrees so that angles from -90 upward fit an unsigned code: -45 gives 4500.
// Anything below -90 is stored as 0.
std::uint16_t Playback::YawCode(float bodyRotationAngle) {
    if (std::isnan(bodyRotationAngle)) {
        return 0;
    }
    // (angle + 90) in float first, as the stored code always was.
    return static_cast<std::uint16_t>(Scaled(bodyRotationAngle + 90.f, 0.f, 65535.f));
}

// The bounds of -100 and 100 fit a signed byte, so the cast cannot wrap.
std::int8_t Playback::SteerCode(float steer) {
    return static_cast<std::int8_t>(Scaled(steer, -100.f, 100.f));
}

std::uint8_t Playback::GaugeCode(float gauge) {
    return static_cast<std::uint8_t>(Scaled(gauge, 0.f, 255.f));
}

// Two bytes hold up to 655.35 km/h; faster speeds are stored as that. 123.456 becomes 12345 and
// reads back as 123.45.
std::uint16_t Playback::SpeedCode(float speedKM) {
    return static_cast<std::uint16_t>(Scaled(speedKM, 0.f, 65535.f));
}

// ---- text ----

std::u16string Playback::Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The replacement character stands until a lead byte proves otherwise. The top bits of
        // that byte give the length of the sequence and leave the first bits of the code point.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            len = 0;  // a stray continuation or invalid lead byte
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are
        // touched.
        bool ok = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc >> 6) == 0x2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses code points written with more bytes than they need. C0 80 would decode to 0, and
        // that zero would end the name early when it is read back.
        const bool minimal =
            (len == 1) || (len == 2 && cp >= 0x80) || (len == 3 && cp >= 0x800) || (len == 4 && cp >= 0x10000);
        if (!ok || !minimal || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Only one byte is consumed after an error, so decoding picks up again at the next
            // valid lead byte.
            cp = 0xFFFD;
            len = 1;
        }
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D
            // and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string Playback::Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Names come from a zero-padded field, so the first zero unit ends the text.
        if (cp == 0) {
            break;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Half of a surrogate pair, for example where RecodeString cut a long name in its
            // middle. It becomes the replacement character, which keeps the output valid UTF-8.
            cp = 0xFFFD;
        }
        // One to four bytes by the size of the code point, six bits in each byte after the first:
        // U+20AC becomes E2 82 AC.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
