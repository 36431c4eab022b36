// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringroad-store-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself; on failure path stays empty.
        path = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports a failure where the other would throw from the
        // destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};
