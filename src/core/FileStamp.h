#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// What a rebuild of a file changes: its absolute path, size and modification time. Read without opening the file, so
// a reader that keeps what it decoded can tell whether the file is still the one it read.
class FileStamp {
public:
    // False when the file's size or time cannot be read; `stamp` is then not to be trusted.
    static bool of(const std::string& fileName, FileStamp& stamp);

    bool operator==(const FileStamp& other) const;

    std::string path;  // absolute, so a file of the same name in another working directory is another file
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
};
