// Fixed platform values shared by the facade.
#pragma once

#include <array>
#include <string_view>

class PlatformConstant {
public:
    // The main channel ids of the one app store whose builds count as store builds ("MM_" and ten digits).
    static constexpr std::array<std::string_view, 13> StoreChannelArray = {
        "MM_3003982001", "MM_3003982002", "MM_3003982003", "MM_3003982004", "MM_3003982005",
        "MM_3003982006", "MM_3003982007", "MM_3003982008", "MM_3003982009", "MM_3003982010",
        "MM_3003982011", "MM_3003982012", "MM_3003982013",
    };
};
