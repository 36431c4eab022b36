// The player's data folder and small file helpers on it. Used by the preference store, the settings reader and the
// race recorder ("recode.bin", "recode.z7").
//
// The folder is $RINGROAD_DATA_DIR when set (tests always set it), else $XDG_DATA_HOME/ringroad, else
// ~/.local/share/ringroad. It is created with mode 0700 on first use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class DataFolder {
public:
    // The folder, created (0700) if missing. Read from the environment on every call, so a test that changes
    // RINGROAD_DATA_DIR sees the new folder at once. Falls back to the current directory (logged) when no home is set.
    static std::filesystem::path Path();
};

using Bytes = std::vector<std::uint8_t>;

// Whole-file and byte-range helpers. A relative path is taken inside DataFolder::Path(); an absolute one as it is.
// Failures are logged once per call and reported through the return value; nothing throws.
class Files {
public:
    static std::filesystem::path Resolve(const std::filesystem::path& nameOrPath);

    // Writes the bytes to a temporary file beside the target, flushes it to disk, then renames it over the target,
    // so a reader sees either the old file or the new one, never half of it. The file gets mode 0600.
    static bool WriteFileAtomic(const std::filesystem::path& nameOrPath, std::span<const std::uint8_t> bytes);
    static bool WriteFileAtomic(const std::filesystem::path& nameOrPath, std::string_view text);
    // The whole file, or nullopt when it is missing or unreadable.
    static std::optional<Bytes> ReadFile(const std::filesystem::path& nameOrPath);

    static bool Exists(const std::filesystem::path& nameOrPath);
    // True when the file is gone afterwards (also when it was never there).
    static bool Delete(const std::filesystem::path& nameOrPath);
    // Length in bytes, or -1 when missing.
    static std::int64_t Length(const std::filesystem::path& nameOrPath);
    // Appends to the end, creating the file (0600) when missing. The file is closed again before returning.
    static bool Append(const std::filesystem::path& nameOrPath, std::span<const std::uint8_t> bytes);
    // Overwrites bytes at the offset (the file grows when needed; it must exist). Closed before returning.
    static bool WriteAt(const std::filesystem::path& nameOrPath, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes);
    // Up to count bytes from the offset; shorter at the end of the file; nullopt when missing.
    static std::optional<Bytes> ReadRange(const std::filesystem::path& nameOrPath, std::uint64_t offset,
                                          std::size_t count);
};

}  // namespace engine
