/*
 * Checks an address and hands it to whatever starts the browser. Open is the one entry: text that
 * fails IsWebAddress never reaches a launcher. What passes goes to the launcher set for tests or,
 * when none is set, to LaunchXdgOpen.
 */
#include "platform/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <utility>

#include "engine/core/Log.h"

namespace {

// Starts xdg-open in a grandchild that the init process reaps, so no zombie is left and the game never waits on
// the browser. Between fork and exec only async-signal-safe calls are made.
bool LaunchXdgOpen(const std::string& url) {
    char program[] = "xdg-open";
    // Both arguments are writable copies made before the fork, since execvp takes non-const
    // pointers and the child must not allocate.
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            execvp(program, argv);
            // Reached only when execvp fails; _exit skips the exit handlers and buffered output
            // copied from the game.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated; the middle process exits right after its
    // own fork, which keeps this short.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    if (url.size() == rest) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Compared as unsigned, so bytes from 0x80 up, as in UTF-8 text, pass.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log("OpenURL refused, not a web address");
        return false;
    }
    const auto& launcher = CurrentLauncher();
    const bool started = launcher ? launcher(url) : LaunchXdgOpen(url);
    if (!started) engine::Log("OpenURL: the browser could not be started");
    return started;
}

void UrlOpener::SetLauncherForTests(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}
