// The race recorder and reader: writes every race the player drives into "recode.bin" in the data folder (a head with
// the race and its cars, one frame every 0.03 s of race time, an end marker) and reads it back frame by frame for the
// after-race replay and for ghost games. One object serves the whole process; the race controller resets it for each
// recording and each playback.
//
// Recording: Init(race) when a recorded race starts, UpdateRecode(false) every physics step, UpdateRecode(true) and
// WriteRecodeEnd() at the finish. Reading: PlayReset(), ReadRecodeHead(...), then ReadRecodeBody(...) once per physics
// step until it answers READ_ERROR_END.
//
// A recording may come from another player through the server, so the reader trusts nothing in it: every count,
// length and float is checked, and a bad file is answered with a ReadError code, never with a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "race/replay/PBData.h"
#include "race/replay/RecodeSource.h"

class Playback {
public:
    // Results of the two read operations.
    enum ReadError : int {
        READ_ERROR_NONE = 0,
        READ_ERROR_FILE_NOT_EXITS = 1,  // no file
        READ_ERROR_OUT_OF_MEMORY = 2,   // no buffer could be had
        READ_ERROR_NOT_COMPLETE = 3,    // the file does not end with the end marker
        READ_ERROR_PARAMS = 4,          // bad arguments
        READ_ERROR_END = 5,             // no frame left (also: the rest of the frames is cut or corrupt)
        READ_ERROR_UNKNOW = 6,          // the file cannot be opened, or its head is invalid
    };

    static constexpr int FPS_BUFFER_LIMIT_LENGTH = 5242880;  // most bytes one recording may write
    static constexpr int FPS_BUFFER_HEAD_LENGTH_1 = 7;       // offset of the lap times
    static constexpr int FPS_BUFFER_HEAD_LENGTH = 19;
    static constexpr int FPS_BUFFER_EACH_HEAD_LENGTH = 62;
    static constexpr int FPS_BUFFER_EACH_NAME_LENGTH = 50;
    static constexpr int FPS_BUFFER_BODY_LENGTH = 28;       // a shown car's record
    static constexpr int FPS_BUFFER_HIDDEN_LENGTH = 13;     // a hidden car's record
    static constexpr int FPS_BUFFER_BODY_HEAD_LENGTH = 10;  // clock and player block
    static constexpr int FPS_BUFFER_END_LENGTH = 10;
    static constexpr int FPS_MAX_LENGTH = 1048576;  // write buffer and read window
    static constexpr std::string_view PLAYBACK_RECODE_FILE_END = "END";
    // Frames are taken every 0.03 s of race time and the player's clock runs with it, so one frame's clock never lies
    // before the last one's nor, even over a long hitch, seconds after it. A frame that does is corrupt: without this
    // a made-up clock (say, an hour) would hold the playback still for good.
    static constexpr float FRAME_CLOCK_MAX_STEP = 2.f;
    // Positions and angles beyond these are not of a race on our tracks (roots' Euler angles are 0 .. 360 degrees);
    // a frame holding one is corrupt, so a ghost body is never put where the physics world cannot hold it.
    static constexpr float WORLD_LIMIT = 100000.f;  // metres from the origin on each axis
    static constexpr float ANGLE_LIMIT = 3600.f;    // degrees

    Playback();

    // "recode.bin" and "recode.z7" in the current data folder.
    static std::filesystem::path Filepath();
    static std::filesystem::path UploadPath();

    // PlayReset, then records from (or plays for) this race. The race must outlive its binding: its controller
    // calls Unbind when it goes.
    void Init(const RecodeRaceSource* race);
    // Forgets the race when it is the one bound (its controller is going).
    void Unbind(const RecodeRaceSource* race) {
        if (raceManager == race) {
            raceManager = nullptr;
        }
    }
    // Counters to 0, end flags clear, the next read opens the first window; the previous frame is forgotten so a new
    // playback never compares against a frame of the last one.
    void PlayReset();
    bool IsReadEnd() const { return readEnd; }

    // Recording.
    // One recording step; called every physics step of a recorded race and once with force at the finish.
    void UpdateRecode(bool force);
    // Head and car table into a fresh file. False (and the recording abandoned) when the race cannot be recorded.
    bool WriteRecodeHead();
    // Appends the buffered frames to the file.
    bool WriteRecodeBody();
    // Once per recording: the last frames, the end marker and the player's lap times.
    void WriteRecodeEnd();
    // The player's lap times into the head.
    bool WriteTimeRecoder();
    // Appends the first `length` bytes to the file (created when missing); counts them against the recording cap.
    bool WriteFile(const std::filesystem::path& path, const std::uint8_t* data, int length);
    void DeleteRecodeFile();
    // True once the recording of this race was given up (over the cap, or the file could not be written).
    bool IsAbandoned() const { return sizeLimit >= FPS_BUFFER_LIMIT_LENGTH; }

    // Reading. Both answer a ReadError code. Null lists answer READ_ERROR_PARAMS.
    // The head and car table. Out values are set only once they have been checked; names come back as UTF-8, cut at
    // the first zero unit.
    int ReadRecodeHead(int& carNum, int& dir, int& roadGId, int& circles, std::vector<float>* times,
                       std::vector<int>* carGID, std::vector<int>* paint, std::vector<std::string>* name,
                       std::vector<float>* topSpeed);
    // The last frame whose clock is not after `time` (at most one frame forward per call) into pbdata (carNum samples
    // in car-id order) and the bottle states into nitroList (8 integers). `skip` passes leading frames of clock 0 at
    // once (the replay right after a race).
    int ReadRecodeBody(int carNum, float time, std::vector<PBData>* pbdata, std::vector<int>* nitroList, bool skip);
    // The float at index in the window, advancing index by 4; 0 when it would run past the window.
    float GetCurrentTime(int& index) const;

    // Bottle byte of the current race: bit 0x80 >> i set while bottle i stands on the road (bottles 0 .. 7 only).
    std::uint8_t GetNitroState() const;
    // The list emptied and refilled with 8 integers, bottle 0 first: 1 for a standing bottle, 0 for an eaten one.
    static void ReadNitroState(std::uint8_t state, std::vector<int>& nitroList);

    // Field writers and readers on _data at a position passed by reference, which they advance by the field's width.
    // A field that would not fit is skipped (writers) or read as 0 (readers); the position still advances.
    void RecodeByte(int& pos, std::uint8_t v);
    void RecodeInt32(int& pos, std::int32_t v);
    void RecodeFloat(int& pos, float v);
    void RecodeVector(int& pos, const engine::Vector3& v);
    void Recodeushort(int& pos, std::uint16_t v);
    // Exactly `count` bytes: the start of the text's UTF-16LE form, zero bytes after it.
    void RecodeString(int& pos, std::string_view text, int count);
    std::uint8_t ReadByte(int& pos) const;
    std::int32_t ReadInt32(int& pos) const;
    float ReadFloat(int& pos) const;
    engine::Vector3 ReadVector(int& pos) const;
    std::uint16_t Readushort(int& pos) const;
    // `count` bytes as UTF-16LE units, zero units included.
    std::u16string ReadString(int& pos, int count) const;

    // The angle folded into 0 <= a < 360 by whole turns.
    static float CapAngle(float angle);

    // Value codes. Each value is clamped to what its field can hold before it is truncated toward zero, so an odd
    // value (a car spun past -90 degrees, NaN) never wraps into a wrong code.
    static std::uint16_t YawCode(float bodyRotationAngle);  // (angle + 90) x 100 as u16
    static std::int8_t SteerCode(float steer);              // steer x 100, -100 .. 100
    static std::uint8_t GaugeCode(float gauge);             // gauge x 100 as u8
    static std::uint16_t SpeedCode(float speedKM);          // km/h x 100 as u16

    // Text helpers for the names of the car table.
    static std::u16string Utf8ToUtf16(std::string_view text);
    // Unpaired surrogates become U+FFFD; stops at the first zero unit.
    static std::string Utf16ToUtf8(std::u16string_view text);

    float fpsDeltaTime;     // frame period, seconds of race time
    float carHideDistance;  // metres between an opponent and the player beyond which the opponent is stored hidden
    std::string PLAYBACK_RECODE_FILE_NAME;

    // State, readable by tests and the replay controller.
    int FpsCountTotal() const { return fpsCountTotal; }
    int SizeLimit() const { return sizeLimit; }
    bool WriteEnded() const { return writeEnd; }
    const std::vector<PBData>& PrewList() const { return prewList; }

private:
    // `written`: the file refused a write (a full disk, most often), which the player is told on the console.
    void Abandon(std::string_view why, bool written = false);
    bool AppendFrame();
    bool LoadWindow(const std::filesystem::path& path, std::int64_t offset, std::int64_t count);
    // Parses the frame at searchStart into pbdata; false (nothing taken) when the frame is cut by the window's end,
    // holds a value that is not a finite number or is out of range, or its clock does not follow the last frame's.
    bool ReadFrame(int carNum, std::vector<PBData>& pbdata, std::vector<int>* nitroList, float& clock);

    std::vector<std::uint8_t> _data;  // the write buffer or the current read window
    int fpsCountTotal = 0;            // frames recorded; 0 until the head is written
    int fpsBufferUsed = 0;            // bytes of _data not yet written to the file
    float fpsDeltaTimeCount = 0.f;    // race time gathered since the last frame
    int recodeCarNum = 0;             // N of the recording being written
    const RecodeRaceSource* raceManager = nullptr;
    int regionTotal = 0;  // start of the read window, bytes from the first frame
    int searchStart = 0;  // read position inside the window
    int sizeLimit = 0;    // bytes written to the file by the current recording
    bool writeEnd = false;
    bool firstRead = true;
    bool readEnd = false;
    std::vector<PBData> prewList;  // the frame the reader accepted last
    std::vector<int> prewNitro;    // and its bottle states
    int prewFpsIndex = 0;          // read position just after the previous frame
    std::int64_t fileLength = 0;   // of the file being read, taken when its first window is read
    float lastClock = 0.f;         // clock of the frame read last; 0 before the first
};
