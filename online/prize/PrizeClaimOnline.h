// The prize claim the user-info dialog sends, through the online client: interface getAward with the current
// prize race and the details the dialog has just stored in the profile. The dialog is told the transfer's code, or
// the server's status (an answer without one counts as a server error, never as a granted claim), and shows
// OnlineController::GetOnlineErrorMsg of it. RegisterPrizeRaceScreens registers it.
#pragma once

#include <string>

#include "ui/dialogs/PrizeClaim.h"

namespace online {

class PrizeClaimOnline : public PrizeClaim {
public:
    void UploadGetAwardInfo(const std::string& nickName, const std::string& realName, const std::string& phoneNumber,
                            Completion done) override;
    std::string GetOnlineErrorMsg(int code) override;

    static void Register();
};

}  // namespace online
