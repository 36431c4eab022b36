// Race recordings to and from the test server: the upload of the last race and the download of another player's.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/DataFolder.h"
#include "online/client/OnlineSettings.h"
#include "race/replay/CompressAndDecompress.h"
#include "race/replay/Playback.h"
#include "tests/online/OnlineFixture.h"
#include "tests/race/replay/RecodeFakes.h"

namespace {

using namespace online;
using ringroad::server::Fault;

// Client and server must agree on the match: CurrentEntity tells the client that it plays in 1207,
// AddMatch makes the server know it. The number then returns in the upload's query, the download's
// path and the lookups of stored files.
class ReplayTransfer : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        auto match = std::make_shared<EntityAwardRank>();
        match->matchId = 1207;
        services::AwardRankManager::CurrentEntity = match;
        server->AddMatch(R"({"matchId":1207,"name":"Cup","state":1})");
    }

    // The file name the server gives a result of the player's in the match (registering the player first): the
    // only name the player may upload a recording under.
    std::string ResultFile() {
        // Registers only while there is no user id, so a test may call this more than once. The id
        // has to be there before the result is sent.
        if (!OnlineSettings::UserID()) {
            controller->UpdateAll();
            EXPECT_TRUE(Settle());
        }
        Answer finished;
        controller->UploadMatchRecode(Into(finished), 1, 0, 61.5f);
        EXPECT_TRUE(Settle());
        auto answer = OnlineController::As<ResponseAwardRankRecode>(finished.response);
        // If the answer or its path is missing, an empty name is returned and the caller's own
        // check fails; EXPECT does not leave the helper.
        return answer && answer->recordPath ? *answer->recordPath : std::string();
    }

    // A whole recording of a short race as "recode.bin"; answers its bytes.
    std::vector<std::uint8_t> RecordARace(float tag) {
        FakeRace race;
        // The tag becomes the player's x position, so races recorded with different tags differ in
        // their bytes and the tests can tell whose recording is on disk.
        race.Player().pose.position = {tag, 0.f, 0.f};
        race.Player().gauges.lapTimes = {40.5f, 0.f, 0.f};
        Playback playback;
        // Init, one recorded update and the end mark, in this order, make a complete file. Each
        // call overwrites the last recording at the same path.
        playback.Init(&race);
        playback.UpdateRecode(true);
        playback.WriteRecodeEnd();
        auto bytes = engine::Files::ReadFile(Playback::Filepath());
        EXPECT_TRUE(bytes);
        return bytes.value_or(std::vector<std::uint8_t>{});
    }

    // Uploads the current recording under `name`; answers the code.
    int Upload(const std::string& name) {
        Answer answer;
        controller->UploadRecodeFile(Into(answer), name);
        EXPECT_TRUE(Settle());
        // The callback must come exactly once, whether the transfer succeeds or fails.
        EXPECT_EQ(answer.calls, 1);
        return answer.code;
    }

    // `size` is the length the row announces for the packed file, not for the recording inside it.
    // Tests that use up all attempts pass a longer `seconds`, because the client waits between
    // attempts.
    int Download(const std::string& name, std::optional<int> size, double seconds = 5.0) {
        Answer answer;
        controller->GetReplayFile(name, size, Into(answer));
        EXPECT_TRUE(Settle(seconds));
        EXPECT_EQ(answer.calls, 1);
        return answer.code;
    }

    int LinesWith(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        // Adds 1 for each line that contains the text, however often it occurs in that line.
        for (const auto& line : log.Lines()) n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(ReplayTransfer, WithoutARecordingNothingIsPosted) {
    EXPECT_EQ(Upload("r1.z7"), OnlineController::Error::RECODE_FILE_NO_EXIT);
    EXPECT_TRUE(server->CallsTo("/Vq-replay_fo/replay").empty());
}

TEST_F(ReplayTransfer, TheServerKeepsTheUploadAndItUnpacksToTheRecording) {
    const auto original = RecordARace(1.f);
    const std::string file = ResultFile();
    ASSERT_EQ(Upload(file), 0);
    const auto calls = server->CallsTo("/Vq-replay_fo/replay");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].query.at("matchId"), "1207");
    EXPECT_EQ(calls[0].query.at("userId"), std::to_string(OnlineSettings::UserID().value()));
    EXPECT_EQ(calls[0].query.at("fileName"), file);
    EXPECT_TRUE(calls[0].hadKey);
    EXPECT_EQ(calls[0].partName, "recode");
    // The part has a fixed file name; the one the server gave travels in the query as `fileName`.
    EXPECT_EQ(calls[0].partFileName, "recode.dat");
    EXPECT_EQ(calls[0].partContentType, "application/octet-stream");
    EXPECT_FALSE(calls[0].hadExpect);

    const auto stored = server->StoredReplay(1207, file);
    ASSERT_TRUE(stored);
    // The server holds the packed form, so the stored bytes are written out and unpacked before
    // they are compared with the original recording.
    const auto packed = engine::DataFolder::Path() / "stored.z7";
    const auto unpacked = engine::DataFolder::Path() / "stored.bin";
    ASSERT_TRUE(engine::Files::WriteFileAtomic(packed, *stored));
    ASSERT_TRUE(CompressAndDecompress::DecompressFileLZMA(packed, unpacked));
    // ReadFile answers an optional; an unreadable file compares unequal and fails here without
    // being dereferenced.
    EXPECT_EQ(engine::Files::ReadFile(unpacked), original);
}

TEST_F(ReplayTransfer, ARefusedUploadIsATransferFailureNotASuccess) {
    RecordARace(1.f);
    const std::string file = ResultFile();
    server->InjectFault("upload", {Fault::Kind::Http500});
    EXPECT_EQ(Upload(file), OnlineController::Error::NETWORK_ERROR);
    // An injected fault is spent on one request, so each upload needs its own, and the third one
    // below meets the server's normal rules.
    server->InjectFault("upload", {Fault::Kind::CloseConnection});
    EXPECT_EQ(Upload(file), OnlineController::Error::NETWORK_ERROR);
    // A name the server gave no result of the player's: refused as well.
    EXPECT_EQ(Upload("someone-else.z7"), OnlineController::Error::NETWORK_ERROR);
    EXPECT_FALSE(server->StoredReplay(1207, file));
    EXPECT_FALSE(server->StoredReplay(1207, "someone-else.z7"));
}

TEST_F(ReplayTransfer, ADownloadThatFailsOnceIsTriedAgainAndReplacesTheRecording) {
    const auto theirs = RecordARace(2.f);
    const std::string file = ResultFile();
    ASSERT_EQ(Upload(file), 0);
    const auto size = static_cast<int>(server->StoredReplay(1207, file)->size());
    // Without a newer race on disk, the comparison with `theirs` would hold even if the download
    // wrote nothing.
    RecordARace(3.f);  // the player's own race since

    // A single fault spoils the first attempt only. The second succeeds, so the code is 0, the log
    // has one failure, and at least one retry wait has passed.
    server->InjectFault("download", {Fault::Kind::Http500});
    engine::LogCapture log;
    const auto start = engine::Time::realtimeSinceStartup();
    EXPECT_EQ(Download(file, size), 0);
    EXPECT_GE(engine::Time::realtimeSinceStartup() - start, OnlineController::DOWNLOAD_RETRY_WAIT);
    EXPECT_EQ(LinesWith(log, "error0 : "), 1);
    EXPECT_EQ(LinesWith(log, "error1 : "), 1);
    EXPECT_TRUE(log.Contains("file url:http://127.0.0.1:" + std::to_string(server->DownloadPort()) +
                             "/replay_fo/1207/" + file));
    EXPECT_EQ(engine::Files::ReadFile(Playback::Filepath()), theirs);
    // The packed working copy must not stay behind once the recording is replaced.
    EXPECT_FALSE(engine::Files::Exists(Playback::UploadPath()));
}

TEST_F(ReplayTransfer, ADownloadOfTheWrongSizeOrContentKeepsThePreviousRecording) {
    RecordARace(2.f);
    const std::string file = ResultFile();
    ASSERT_EQ(Upload(file), 0);
    const auto size = static_cast<int>(server->StoredReplay(1207, file)->size());
    const auto mine = RecordARace(3.f);

    // Three faults for three attempts: with only two, the last attempt would succeed. The count of
    // "error1" lines below confirms the number.
    for (int i = 0; i < 3; ++i) server->InjectFault("download", {Fault::Kind::Truncated});
    engine::LogCapture log;
    EXPECT_EQ(Download(file, size, 10.0), OnlineController::Error::SERVER_ERROR);
    EXPECT_EQ(LinesWith(log, "error1 : "), 3);
    EXPECT_EQ(engine::Files::ReadFile(Playback::Filepath()), mine);

    // One fault is enough here: a file of the right size that cannot be unpacked is not fetched
    // again, or the second attempt would have returned 0.
    server->InjectFault("download", {Fault::Kind::NotBase64});  // the right size, damaged bytes
    EXPECT_EQ(Download(file, size), OnlineController::Error::SERVER_ERROR);
    EXPECT_EQ(engine::Files::ReadFile(Playback::Filepath()), mine);
    EXPECT_FALSE(engine::Files::Exists(Playback::UploadPath()));

    for (int i = 0; i < 3; ++i) server->InjectFault("download", {Fault::Kind::Http500});
    // The code tells the causes apart: failed requests end as NETWORK_ERROR, while files that
    // arrived but were unusable end as SERVER_ERROR.
    EXPECT_EQ(Download(file, size, 10.0), OnlineController::Error::NETWORK_ERROR);
    EXPECT_EQ(engine::Files::ReadFile(Playback::Filepath()), mine);
}

TEST_F(ReplayTransfer, AStoredFileThatIsNotARecordingIsRefused) {
    const auto mine = RecordARace(3.f);
    // Packed well, but not a recording: the reader refuses it and the player's recording stays.
    const auto junk = engine::DataFolder::Path() / "junk.bin";
    const auto packed = engine::DataFolder::Path() / "junk.z7";
    ASSERT_TRUE(engine::Files::WriteFileAtomic(junk, std::string_view("not a recording at all")));
    // The junk is packed properly so that unpacking succeeds and the refusal has to come from
    // reading the content.
    ASSERT_TRUE(CompressAndDecompress::CompressFileLZMA(junk, packed));
    const auto bytes = *engine::Files::ReadFile(packed);
    EXPECT_FALSE(OnlineController::WriteReplayFile(bytes.data(), bytes.size()));
    EXPECT_EQ(engine::Files::ReadFile(Playback::Filepath()), mine);
    EXPECT_FALSE(engine::Files::Exists(Playback::UploadPath()));
}

TEST_F(ReplayTransfer, ARowWithoutAUsableFileOrSizeIsRefusedWithoutARequest) {
    // Unusable names are the empty one and "..", which would lead out of the match's folder;
    // unusable sizes are none, 0 and 64 MB (67108864 bytes). Each row pairs one bad value with an
    // acceptable other, so neither check can hide behind the other.
    const struct {
        std::string name;
        std::optional<int> size;
    } cases[] = {{"", 100}, {"..", 100}, {"a.z7", std::nullopt}, {"a.z7", 0}, {"a.z7", 64 * 1024 * 1024}};
    for (const auto& c : cases) {
        EXPECT_EQ(Download(c.name, c.size), OnlineController::Error::SERVER_ERROR) << c.name;
    }
    // Covers all five rows: the refusal comes before the network, with no attempt and no retry.
    EXPECT_TRUE(server->Calls().empty());
}

}  // namespace
