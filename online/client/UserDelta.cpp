/*
 * Works out which parts of the player's profile differ from what the server last acknowledged.
 * Build loads the stored values into a request and runs the profile fields through the Change
 * functions, which clear a field or replace it with the current value; what remains is the delta.
 * Build does not store the new values as acknowledged: Save has to be called with the sent request
 * for that, otherwise the next Build finds the same differences again.
 */
#include "online/client/UserDelta.h"

#include <charconv>

#include "catalogue/ArchiveInfoManager.h"
#include "catalogue/CarInfoManager.h"
#include "catalogue/LevelInfoManager.h"
#include "catalogue/PaintInfoManager.h"
#include "catalogue/WealthManager.h"
#include "online/client/OnlineSettings.h"
#include "platform/PlatformUtil.h"
#include "profile/GameSettings.h"

namespace online {

using S = OnlineSettings;

// The fields here and in Save have to match. An integer missing from either would never have a
// stored value to compare with and would be sent on every update.
void UserDelta::Load(RequestUserUpdate& u) {
    u.id = S::GetIntProperty(S::KEY_USERID);
    u.name = S::GetStringProperty(S::KEY_USERNAME);
    u.icon = S::GetIntProperty(S::KEY_USERICON);
    u.imei = S::GetStringProperty(S::KEY_IMEI);
    u.imsi = S::GetStringProperty(S::KEY_IMSI);
    u.skillPoint = S::GetIntProperty(S::KEY_SKILLPOINT);
    u.starCount = S::GetIntProperty(S::KEY_STARCOUNT);
    u.examPassCount = S::GetIntProperty(S::KEY_EXAMPASSCOUNT);
    u.coinCount = S::GetIntProperty(S::KEY_COINCOUNT);
    u.n2oCount = S::GetIntProperty(S::KEY_N2OCOUNT);
    u.smsPay = S::GetIntProperty(S::KEY_SMSPAY);
    u.thirdPay = S::GetIntProperty(S::KEY_THIRDPAY);
    u.carIds = ToINTArray(S::GetStringProperty(S::KEY_CARIDS));
    u.paintIds = ToINTArray(S::GetStringProperty(S::KEY_PAINTIDS));
    u.wealth = S::GetIntProperty(S::KEY_WEALTH);
    u.mac = S::GetStringProperty(S::KEY_MAC);
    u.gsm = S::GetStringProperty(S::KEY_GSM);
    u.ver = S::GetIntProperty(S::KEY_VER);
}

void UserDelta::Save(const RequestUserUpdate& u) {
    S::SetIntProperty(S::KEY_USERID, u.id);
    S::SetStringProperty(S::KEY_USERNAME, u.name);
    S::SetIntProperty(S::KEY_USERICON, u.icon);
    S::SetStringProperty(S::KEY_IMEI, u.imei);
    S::SetStringProperty(S::KEY_IMSI, u.imsi);
    S::SetIntProperty(S::KEY_SKILLPOINT, u.skillPoint);
    S::SetIntProperty(S::KEY_STARCOUNT, u.starCount);
    S::SetIntProperty(S::KEY_EXAMPASSCOUNT, u.examPassCount);
    S::SetIntProperty(S::KEY_COINCOUNT, u.coinCount);
    S::SetIntProperty(S::KEY_N2OCOUNT, u.n2oCount);
    S::SetIntProperty(S::KEY_SMSPAY, u.smsPay);
    S::SetIntProperty(S::KEY_THIRDPAY, u.thirdPay);
    S::SetStringProperty(S::KEY_CARIDS, FormatINTArray(u.carIds));
    S::SetStringProperty(S::KEY_PAINTIDS, FormatINTArray(u.paintIds));
    S::SetIntProperty(S::KEY_WEALTH, u.wealth);
    S::SetStringProperty(S::KEY_MAC, u.mac);
    S::SetStringProperty(S::KEY_GSM, u.gsm);
    S::SetIntProperty(S::KEY_VER, u.ver);
}

// With 500 stored, a current 500 clears the field and a current 650 puts 650 into it and counts as
// a change.
bool UserDelta::ChangeInt(OptInt& field, int current) {
    if (field && *field == current) {
        field.reset();
        return false;
    }
    field = current;
    return true;
}

bool UserDelta::ChangeText(OptText& field, const std::optional<std::string>& current) {
    // An empty text is stored as nothing and would read back as absent, so it would count as a change on every
    // update; it is treated as absent instead.
    if (!current || current->empty() || (field && *field == *current)) {
        field.reset();
        return false;
    }
    field = current;
    return true;
}

// The order of the ids matters, since the lists are compared element by element. An absent current
// list also clears the field, which is why the answer is read from the field at the end.
bool UserDelta::ChangeList(OptInts& field, const OptInts& current) {
    if (field && ArrayEquals(field, current)) {
        field.reset();
    } else {
        field = current;
    }
    return field.has_value();
}

// An absent new id clears the field without counting as a change; a later Save then leaves the
// stored id alone.
bool UserDelta::ChangeUserID(RequestUserUpdate& user, std::optional<int> newId) {
    if (user.id && newId && *user.id == *newId) {
        user.id.reset();
        return false;
    }
    user.id = newId;
    return user.id.has_value();
}

bool UserDelta::ArrayEquals(const OptInts& a, const OptInts& b) {
    if (!a || !b || a->size() != b->size()) return false;
    return *a == *b;
}

std::optional<std::string> UserDelta::FormatINTArray(const OptInts& list) {
    if (!list) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) text += ',';
        text += std::to_string((*list)[i]);
    }
    return text;
}

OptInts UserDelta::ToINTArray(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::vector<int> list;
    std::size_t start = 0;
    // Each round takes the piece up to the next comma or the end of the text. For "12,x,7" start
    // goes 0, 3, 5 and then 7, which is past the length of 6 and ends the loop; the result is 12
    // and 7.
    while (start <= text->size()) {
        std::size_t comma = text->find(',', start);
        if (comma == std::string::npos) comma = text->size();
        int value = 0;
        const char* first = text->data() + start;
        const char* last = text->data() + comma;
        auto [end, ec] = std::from_chars(first, last, value);
        // from_chars also succeeds on a leading number, so the end must be reached as well: "12a"
        // is dropped and not read as 12. Empty pieces and numbers too large for an int are dropped
        // too.
        if (ec == std::errc() && end == last && first != last) list.push_back(value);
        start = comma + 1;
    }
    return list;
}

bool UserDelta::Build(RequestUserUpdate& u, const DeviceValues& device) {
    Load(u);
    // The id goes through no comparison here, so a known id stays in the request but does not make
    // Build return true by itself.
    if (!u.id) {
        PlatformInterface* platform = PlatformUtil::Instance();
        u.sign = platform->Sys_GetSign();
        u.zorChannel = platform->Pay_GetZorChannelID();
        u.umengChannel = platform->Pay_GetUMengChannelID();
    }
    bool changed = false;
    // The |= evaluates its right side each time. A short-circuiting || would skip the later calls
    // after the first change and leave stored values in the request as if they were new.
    changed |= ChangeText(u.name, GameSettings::HeroName());
    changed |= ChangeInt(u.icon, GameSettings::AvatarIndex());
    changed |= ChangeInt(u.coinCount, GameSettings::CountCoin());
    changed |= ChangeInt(u.n2oCount, GameSettings::CountN2O());
    changed |= ChangeInt(u.examPassCount, ArchiveInfoManager::PassCount());
    changed |= ChangeText(u.imei, device.imei);
    changed |= ChangeText(u.imsi, device.imsi);
    changed |= ChangeInt(u.skillPoint, ArchiveInfoManager::SkillPoint());
    changed |= ChangeInt(u.starCount, LevelInfoManager::StarCount());
    // The constant 0 is sent while nothing else is acknowledged; once Save has stored it, the
    // field is cleared.
    changed |= ChangeInt(u.smsPay, 0);
    changed |= ChangeInt(u.thirdPay, 0);
    changed |= ChangeList(u.carIds, CarInfoManager::GetUnlockCars());
    changed |= ChangeList(u.paintIds, PaintInfoManager::GetUnlockedPaints());
    changed |= ChangeText(u.mac, device.mac);
    changed |= ChangeText(u.gsm, device.gsm);
    changed |= ChangeInt(u.ver, device.version);
    // The wealth is brought up to date before it is read, otherwise the comparison would use an
    // older figure.
    WealthManager::UpdateWealth();
    changed |= ChangeInt(u.wealth, WealthManager::Wealth());
    return changed;
}

}  // namespace online
