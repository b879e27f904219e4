/*
 * Builds the game's folder path, either from the environment for use or with the variable or "~"
 * left in for display.
 */
#include "core/XdgFolder.h"

#include <cstdlib>
#include <filesystem>

std::string XdgFolder::gameFolder(const Base& base, const char* value, const char* home) {
    std::filesystem::path folder;
    // An unset, empty or relative value falls through to home; the null test must come first,
    // since getenv() returns null for an unset variable.
    if (value != nullptr && *value == '/') {
        folder = value;
    } else if (home != nullptr && *home != '\0') {
        folder = std::filesystem::path(home) / base.belowHome;
    } else {
        return "";
    }
    return (folder / kGameFolder).string();
}

std::string XdgFolder::gameFolder(const Base& base) {
    return gameFolder(base, std::getenv(base.variable), std::getenv("HOME"));
}

std::string XdgFolder::variableForm(const Base& base) {
    return std::string("$") + base.variable + "/" + kGameFolder;
}

std::string XdgFolder::homeForm(const Base& base) {
    return std::string("~/") + base.belowHome + "/" + kGameFolder;
}
