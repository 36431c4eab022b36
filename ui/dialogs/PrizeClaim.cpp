/*
 * Claims are answered on the spot, inside the call itself with the strings unread, and codes are
 * turned into one of two translated messages.
 */
#include "ui/dialogs/PrizeClaim.h"

#include "profile/text/i18n.h"

namespace {
constexpr int TEXT_CHECK_NETWORK = 25;
constexpr int TEXT_SERVER_FAILED = 26;
}  // namespace

void PrizeClaim::UploadGetAwardInfo(const std::string&, const std::string&, const std::string&, Completion done) {
    if (done) done(NETWORK_ERROR, 0);
}

std::string PrizeClaim::GetOnlineErrorMsg(int code) {
    return i18n::GetString(code == NETWORK_ERROR ? TEXT_CHECK_NETWORK : TEXT_SERVER_FAILED);
}
