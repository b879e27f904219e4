#pragma once

#include <ostream>
#include <string>

// Whether the editor has already told this player where its help is: a small file in the game's state folder,
// written the first time the hint shows, so the hint line greets a level maker once and never again.
class EditorHint {
public:
    static constexpr const char* kFileName = "editor-hint-shown";

    // True the first time for `folder` (the hint is then due), and the mark is written there; false ever after.
    // An empty folder (no HOME) shows the hint each time. A mark that cannot be written is one line on `log`.
    static bool firstTime(const std::string& folder, std::ostream& log);
    // pellimor/ in the XDG state home.
    static std::string defaultFolder();
};
