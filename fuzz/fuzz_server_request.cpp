// Feeds arbitrary requests to the game server's request path, as the interface port would get them: the first byte
// picks the interface and whether the request carries a player key, the second whether the rest is sent as it is
// (the cipher layer sees raw bytes) or first enciphered as the game does (the JSON reader, the length limits, the
// key checks and the handlers see the text). Any crash, sanitizer report, or an accepted answer that does not
// decipher to a JSON object is a finding.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "profile/DesUtil.h"
#include "server/GameServer.h"

namespace {

const char* const kInterfaces[] = {"user",         "userQuery", "record",     "recordQuery", "update",   "match",
                                   "matchNewUser", "getAward",  "matchStart", "matchFinish", "matchRank"};

// One in-memory server, made again now and then so the players the inputs register do not pile up.
ringroad::server::GameServer& Server() {
    static std::unique_ptr<ringroad::server::GameServer> server;
    static int uses = 0;
    if (!server || ++uses > 5000) {
        // The refusals' log lines would be most of the run's time.
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        server.reset();
        server = std::make_unique<ringroad::server::GameServer>();
        if (!server->Open()) std::abort();
        ringroad::server::SeedOptions seed;
        seed.players = 12;
        seed.matchesPerKind = 1;
        server->Seed(seed);
        uses = 0;
    }
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string name = kInterfaces[data[0] % 11];
    // Keys the inputs can name: none, a well-formed one nobody holds, and a malformed one.
    const std::string keys[] = {"", "0123456789abcdef0123456789abcdef", "not a key\r\nX: y"};
    const std::string& key = keys[(data[0] / 11) % 3];
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string body = text;
    if (data[1] & 1) {
        auto sealed = DesUtil::Encrypt(text, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        if (!sealed) return 0;
        body = *sealed;
    }
    const auto answer = Server().Serve(name, body, key);
    if (answer.status == 200) {
        const auto json = DesUtil::Decrypt(answer.body, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        if (!json) std::abort();
        const auto parsed = nlohmann::json::parse(*json, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) std::abort();
    }
    return 0;
}
