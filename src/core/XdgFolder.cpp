#include "core/XdgFolder.h"

#include <filesystem>

std::string XdgFolder::gameFolder(const char* value, const char* home, const char* belowHome) {
    std::filesystem::path folder;
    if (value != nullptr && *value == '/') {
        folder = value;
    } else if (home != nullptr && *home != '\0') {
        folder = std::filesystem::path(home) / belowHome;
    } else {
        return "";
    }
    return (folder / kGameFolder).string();
}
