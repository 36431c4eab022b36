// Opens a web address for the player (the rating page). Only http and https addresses are opened, and never
// through a shell: on the desktop xdg-open is started directly with the address as its one argument, so nothing in
// the address can run as a command.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class UrlOpener {
public:
    // Opens the address when it is a web address; false, with a log line, when it is not or nothing could be started.
    static bool Open(const std::string& url);

    // "http://" or "https://" (any letter case), something after it, and no blanks or control characters.
    static bool IsWebAddress(std::string_view url);

    // What starts the browser; tests put a recorder here. None puts the desktop's xdg-open back.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncherForTests(Launcher launcher);
};
