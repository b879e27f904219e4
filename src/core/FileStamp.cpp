/*
 * Reads path, size and time in that order and stops at the first error, so a failed call can leave
 * a half-filled stamp; equality needs all three.
 */
#include "core/FileStamp.h"

#include <system_error>

namespace fs = std::filesystem;

bool FileStamp::of(const std::string& fileName, FileStamp& stamp) {
    std::error_code error;
    stamp.path = fs::absolute(fileName, error).string();
    if (error) {
        return false;
    }
    stamp.size = fs::file_size(stamp.path, error);
    if (error) {
        return false;
    }
    stamp.modified = fs::last_write_time(stamp.path, error);
    return !error;
}

bool FileStamp::operator==(const FileStamp& other) const {
    return path == other.path && size == other.size && modified == other.modified;
}
