// The profile sent to the server as a delta: a RequestUserUpdate is loaded with the values the server last
// acknowledged, each field is compared with the current value and cleared when equal, and after an accepted answer
// the fields that were sent are stored as acknowledged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/client/OnlineRecords.h"

namespace online {

// The device values the client reads once at start-up.
struct DeviceValues {
    std::optional<std::string> imei, imsi, mac, gsm;
    int version = 0;  // the version name with its dots removed ("1.0.01" is 1001)
};

class UserDelta {
public:
    UserDelta() = delete;

    // Every stored field from its "OL_" key; a missing key leaves the field absent.
    static void Load(RequestUserUpdate& user);
    // Every present field to its key; absent fields leave their keys as they are.
    static void Save(const RequestUserUpdate& user);

    // One comparison each: the field becomes absent when its stored value equals the current one, else the current
    // value; the answer is whether the field now counts as a change. An int with no stored value always counts; an
    // absent or empty text, and an absent list, never do.
    static bool ChangeInt(OptInt& field, int current);
    static bool ChangeText(OptText& field, const std::optional<std::string>& current);
    static bool ChangeList(OptInts& field, const OptInts& current);
    static bool ChangeUserID(RequestUserUpdate& user, std::optional<int> newId);

    static bool ArrayEquals(const OptInts& a, const OptInts& b);
    // "30001,30004"; absent for an absent list.
    static std::optional<std::string> FormatINTArray(const OptInts& list);
    // The reverse; a piece that is not a number is skipped (the next compare then sends the current list).
    static OptInts ToINTArray(const std::optional<std::string>& text);

    // Fills `user` with the delta of the current profile against the acknowledged values; true when anything
    // changed. A player without id also gets the signature and the channel ids (which never count as a change).
    static bool Build(RequestUserUpdate& user, const DeviceValues& device);
};

}  // namespace online
