// What the user-info input dialog needs of the online client: sending the prize claim of the current prize race
// with the player's details, and the message for a failed request. The online client registers its
// implementation (services::Registered<PrizeClaim>); until then the default answers every claim at once with a
// network error, so the dialog says it could not connect and stays open.
#pragma once

#include <functional>
#include <string>

class PrizeClaim {
public:
    // OnlineController::Error codes the dialog knows.
    static constexpr int SERVER_ERROR = 1;
    static constexpr int NETWORK_ERROR = 2;

    // error: 0 when the request reached the server (then status is the answer's), else the failure code.
    using Completion = std::function<void(int error, int status)>;

    virtual ~PrizeClaim() = default;
    virtual void UploadGetAwardInfo(const std::string& nickName, const std::string& realName,
                                    const std::string& phoneNumber, Completion done);
    // The text shown for a failure code or a non-zero status.
    virtual std::string GetOnlineErrorMsg(int code);
};
