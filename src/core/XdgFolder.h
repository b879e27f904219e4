#pragma once

#include <string>

// The game's folder under one of the XDG base directories: the settings under the configuration home, the best runs
// under the data home.
class XdgFolder {
public:
    static constexpr const char* kGameFolder = "pellimor";

    // `value`/pellimor when the variable's value is an absolute path (the XDG rules ignore a relative one), else
    // `home`/`belowHome`/pellimor; empty when neither gives a folder.
    static std::string gameFolder(const char* value, const char* home, const char* belowHome);
};
