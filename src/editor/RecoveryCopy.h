#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

class LevelDocument;

// Keeps a copy of a level being edited where a crash of the game cannot take it: after every 30 seconds of unsaved
// changes the level's source text goes to pellimor/recovery/ in the XDG state folder, one file per level, and a clean
// save removes it. The next time the level is opened, a copy newer than the level's file is offered. The caller
// passes the time (seconds on any steady clock), so nothing here reads a clock.
//
// A file that cannot be written is reported in one line on the log stream, once until it changes, and never touches
// the level being edited: the edits stay in the document, and the next change tries again.
class RecoveryCopy {
public:
    static constexpr double kIntervalSeconds = 30.0;  // longest stretch of edits a crash may take away
    static constexpr const char* kFolder = "recovery";

    struct Offer {
        std::string text;                               // the level's source as last copied
        std::chrono::system_clock::time_point written;  // when
    };

    // The copy of the level at `levelPath` (a missing file too), kept in `folder`. `log` must outlive this object.
    RecoveryCopy(const std::string& levelPath, const std::string& folder, std::ostream& log);
    // pellimor/recovery/ under the XDG state home; empty when the environment gives no folder.
    static std::string defaultFolder();

    // Where the copy goes: the level's file name and a hash of its absolute path, so two levels of the same name in
    // different folders keep separate copies. Empty when there is no folder.
    const std::string& path() const { return path_; }

    // The level changed at `now`.
    void changed(double now);
    // Writes `document`'s text when changes have waited kIntervalSeconds since the first one not yet copied; call it
    // every frame. True when it wrote the copy.
    bool update(double now, const LevelDocument& document);
    // The level was saved cleanly: its copy is no longer needed.
    void saved();

    // The copy, when there is one written after the level's file was last changed (or the file is gone).
    std::optional<Offer> newerThanLevel() const;

private:
    void report(const std::string& line);

    std::string levelPath_;
    std::string folder_;
    std::string path_;
    std::ostream& log_;
    std::optional<double> pendingSince_;  // time of the first change the copy does not hold yet
    std::string lastReport_;              // said once until something else goes wrong
};
