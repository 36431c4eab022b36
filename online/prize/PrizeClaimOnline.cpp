/*
 * Sends the prize claim through the online client and reduces its answer to the two numbers the
 * dialog needs, a transfer code and a server status; Register installs it as the PrizeClaim
 * service.
 */
#include "online/prize/PrizeClaimOnline.h"

#include <memory>

#include "online/client/OnlineController.h"
#include "online/client/OnlineRecords.h"
#include "profile/services/Registered.h"

namespace online {

void PrizeClaimOnline::UploadGetAwardInfo(const std::string&, const std::string&, const std::string&, Completion done) {
    // The request takes the details from the profile, where the dialog stored them just before.
    OnlineController::Create()->UploadGetAwardInfo(
        [done = std::move(done)](const std::any&, const std::any& answer, int code) {
            // An empty callback is allowed: the request still goes out and its answer is dropped.
            if (!done) return;
            if (code != OnlineController::Error::SUCCESS) {
                done(code, 0);
                return;
            }
            // The body is read only after a successful transfer, so a failed one keeps its own
            // code.
            const auto rsp = OnlineController::As<ResponseQueryBase>(answer);
            if (!rsp || !rsp->status) {
                done(OnlineController::Error::SERVER_ERROR, 0);
                return;
            }
            done(0, *rsp->status);
        });
}

std::string PrizeClaimOnline::GetOnlineErrorMsg(int code) {
    return OnlineController::GetOnlineErrorMsg(code);
}

void PrizeClaimOnline::Register() {
    services::Registered<PrizeClaim>::Register(std::make_unique<PrizeClaimOnline>());
}

}  // namespace online
