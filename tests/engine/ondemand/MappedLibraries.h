// Which shared libraries the test process has mapped, read from /proc/self/maps.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_ondemand {

// The desktop libraries a headless run must never map: every mapped file whose name holds one of these.
inline const std::vector<std::string>& DesktopLibraries() {
    static const std::vector<std::string> names = {"libSDL2", "libepoxy", "libfreetype", "libopenal", "libcurl",
                                                   "libX11",  "libGL",    "libpulse",    "libasound", "libssl"};
    return names;
}

// The mapped files of this process whose path contains `fragment`, once each.
inline std::vector<std::string> MappedFiles(std::string_view fragment) {
    std::vector<std::string> found;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        const auto name = path.substr(path.rfind('/') + 1);
        if (name.find(fragment) == std::string::npos) continue;
        if (found.empty() || found.back() != path) found.push_back(path);
    }
    return found;
}

// The desktop libraries this process has mapped, as one line for a failure message; empty when none.
inline std::string MappedDesktopLibraries() {
    std::string list;
    for (const auto& name : DesktopLibraries()) {
        for (const auto& path : MappedFiles(name)) list += path + " ";
    }
    return list;
}

}  // namespace testing_ondemand
