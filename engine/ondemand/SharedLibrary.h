// A shared library the game opens only when it first needs it (dlopen), and the symbols looked up in it by name.
// The desktop libraries (window, GL, fonts, sound, HTTP) are reached this way through small forwarders, so the game
// links against none of them and a headless run, which never calls them, never maps them or their dependencies.
//
// Lifecycle: one process-wide SharedLibrary per library, made where its forwarders live; it opens on the first
// Symbol()/Require() call (or an explicit Open()) and stays open until the process ends: the forwarders keep the
// looked-up addresses, so the library is never closed.
#pragma once

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class SharedLibrary {
public:
    // `fileNames`: the library's file names to try, in order (its soname first, as the build found it).
    // `purpose`: what the game uses it for, in a few words ("the window and input"), for the error line.
    SharedLibrary(std::initializer_list<const char*> fileNames, std::string purpose);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library unless it is open. False when none of the file names could be opened; Error() says why.
    // A failed open is tried again on the next call. Safe from any thread.
    bool Open();
    bool IsOpen() const;

    // The address of `name` in the library (opened first if need be), or null with Error() saying why.
    void* Symbol(const char* name);
    // As Symbol(), but a library or symbol that cannot be had ends the process at once with one line on standard
    // error (Error() prefixed with "ringroad: "). The forwarders use it: they have no way to report a failure.
    void* Require(const char* name);

    // The last failure as one line: which library, what for, and the loader's reason. Empty when none.
    std::string Error() const;

private:
    std::vector<std::string> fileNames;
    std::string purpose;
    mutable std::mutex mutex;
    void* handle = nullptr;
    std::string error;
};

}  // namespace engine
