#pragma once

#include "core/Assists.h"
#include "core/XdgFolder.h"
#include "settings/Bindings.h"

#include <iosfwd>
#include <string>
#include <vector>

class AtomicFile;

// What the player chose on the options screen, kept from one run to the next in a plain `key = value` text file
// under the XDG configuration folder. Reading never fails: a missing file gives the defaults, and each line that
// cannot be used keeps what was there and says so in one line. Writing goes to a temporary file in the same folder,
// flushed to the disk and renamed over the old one, so a crash or a full disk never leaves half a file. Each
// setting is one row of a table in Settings.cpp (its key, default, kind and the comment written above it), which
// both reading and writing follow.
class Settings {
public:
    static constexpr int kVolumeStep = 10;  // volumes are whole tens, in percent
    static constexpr int kMaxVolume = 100;
    static constexpr int kGameSpeedStep = 10;  // game speeds are whole tens, in percent of the player's time
    static constexpr int kMinGameSpeed = 50;
    static constexpr int kFullGameSpeed = 100;
    // How the window's frames keep time with the display (see FramePacing): in step with its refresh where the
    // display offers that, at most its rate in any case; at its rate by the game's own clock; or as fast as the
    // machine allows.
    enum class FramePacing { VerticalSync, FrameLimit, Off };
    static constexpr const char* kFolderName = XdgFolder::kGameFolder;
    static constexpr const char* kFileName = "settings.ini";
    // The longest settings file read: a few dozen short lines are the settings; a file past this is not read.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    // A file with more faults than this is reported by its first ones and a count of the rest.
    static constexpr int kMaxWarnings = 20;
    // The most addresses, or keys, a list setting holds.
    static constexpr std::size_t kMaxListItems = 8;

    // Every setting at its default.
    Settings();

    // `$XDG_CONFIG_HOME/pellimor/settings.ini`, or `~/.config/pellimor/settings.ini` when the variable is unset,
    // empty or not an absolute path; empty when neither the variable nor HOME gives a folder.
    static std::string defaultPath();
    static std::string pathFrom(const char* xdgConfigHome, const char* home);

    // Reads `path` over the settings held. Writes one line to `log` for an unreadable file and for each unusable
    // line.
    void load(const std::string& path, std::ostream& log);
    // Writes every setting to `path`, creating its folder. A file that was read with faults is first set aside
    // under a new name beside it (never deleted); when it cannot be, nothing is written over it. On failure writes
    // one line to `log` and returns false; the file that was there is left as it was, and the settings held stay
    // for this run.
    bool save(const std::string& path, std::ostream& log);
    // The file's text, with its comments.
    std::string text() const;

    // The writer used for the file (a test double can fail); not owned, and it must outlive these settings. Null,
    // the default, writes with a plain AtomicFile.
    void setWriter(AtomicFile* writer);

    // Each field's default is its row's in the table; the constructor sets it.
    int musicVolume = 0;        // percent of the music's own level
    int effectsVolume = 0;      // percent of the effects' own level
    bool fullscreen = false;    // start in fullscreen
    bool ghost = false;         // show the best run's ghost in a time attack
    bool smoothMotion = false;  // frames between steps show what moves part of the way (see StepStart)
    int gameSpeed = 0;          // percent: how many steps a second of the player's time runs
    bool rewind = false;        // the rewind action goes back in a level of the main game
    FramePacing framePacing = FramePacing::Off;
    Bindings bindings = Bindings::defaults();
    std::vector<std::string> worldIndexes;    // https addresses of the indexes the "get worlds" screen reads
    std::vector<std::string> worldIndexKeys;  // public keys (base64) trusted to sign them
    std::string worldIndexAuthorities;        // a PEM file of authorities for their hosts; empty: the system's
    // The help the player chose (the assists page); the session hands it to the game's rules (GameState). Both
    // jump graces are one choice here.
    Assists assists;

    bool damaged = false;  // the last file read had lines that could not be used

private:
    AtomicFile* writer = nullptr;
};
