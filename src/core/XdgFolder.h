#pragma once

#include <string>

// The game's folder under one of the XDG base directories: the settings under the configuration home, the best runs
// under the data home, and what a level editor keeps between sessions under the state home. Every place that names
// or shows one of these folders asks here, so the fallbacks below home are spelled once.
class XdgFolder {
public:
    static constexpr const char* kGameFolder = "pellimor";

    struct Base {
        const char* variable;   // "XDG_CONFIG_HOME"
        const char* belowHome;  // where it falls back to below HOME: ".config"
    };
    static constexpr Base kConfig = {"XDG_CONFIG_HOME", ".config"};
    static constexpr Base kData = {"XDG_DATA_HOME", ".local/share"};
    static constexpr Base kState = {"XDG_STATE_HOME", ".local/state"};

    // `value`/pellimor when the variable's value is an absolute path (the XDG rules ignore a relative one), else
    // `home`/`base.belowHome`/pellimor; empty when neither gives a folder.
    static std::string gameFolder(const Base& base, const char* value, const char* home);
    // The same from this process's environment.
    static std::string gameFolder(const Base& base);

    // How the help names the folder: "$XDG_CONFIG_HOME/pellimor", and "~/.config/pellimor" for the fallback.
    static std::string variableForm(const Base& base);
    static std::string homeForm(const Base& base);
};
