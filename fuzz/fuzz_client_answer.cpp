// Feeds arbitrary server answers to the online client's answer reader: the body deciphered as the game does it, then
// read into the answer record of the interface the first byte picks. With the second byte's low bit set the rest
// is enciphered first, so the JSON reader sees the text itself. Any crash or sanitizer report is a finding; a reader
// that refuses an answer must do so with an exception the client catches, never anything else.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "online/client/JsonCodec.h"
#include "online/client/OnlineRecords.h"
#include "profile/DesUtil.h"
#include "profile/Utils.h"

namespace {

template <class Rsp>
void Read(const std::string& text) {
    try {
        const Rsp answer = online::FromJsonText<Rsp>(text);
        // What was read must write again.
        (void)online::ToJsonText(answer);
    } catch (const std::exception&) {
        // The client turns this into its server error.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::vector<std::uint8_t> body(data + 2, data + size);
    if (data[1] & 1) {
        const std::string plain(body.begin(), body.end());
        auto sealed = DesUtil::Encrypt(plain, DesUtil::DEFAULT_KEY(), DesUtil::DEFAULT_IV());
        if (!sealed) return 0;
        body.assign(sealed->begin(), sealed->end());
    }
    std::string error;
    const auto text = Utils::ConvertBytes2String(body, true, &error);
    if (!text) return 0;
    switch (data[0] % 11) {
        case 0:
            Read<online::ResponseUserUpdate>(*text);
            break;
        case 1:
            Read<online::ResponseUserQuery>(*text);
            break;
        case 2:
            Read<online::ResponseRecordUpdate>(*text);
            break;
        case 3:
            Read<online::ResponseRecordQuery>(*text);
            break;
        case 4:
            Read<online::ResponseUpdate>(*text);
            break;
        case 5:
            Read<online::ResponseAwardRank>(*text);
            break;
        case 6:
            Read<online::ResponseAwardRankUpdate>(*text);
            break;
        case 7:
            Read<online::ResponseQueryBase>(*text);
            break;
        case 8:
            Read<online::ResponseAIInfo>(*text);
            break;
        case 9:
            Read<online::ResponseAwardRankRecode>(*text);
            break;
        default:
            Read<online::ResponseAwarkRankQuery>(*text);
            break;
    }
    return 0;
}
