#pragma once

#include "core/AtomicFile.h"

#include <cstddef>
#include <iosfwd>
#include <set>
#include <string>

// Which levels the player has finished, kept from one session to the next in one small text file in the XDG data
// folder, beside the best runs. A level is known by its file's hash (Replay::hashFile), so a level changed by its
// maker counts as a new one, wherever its file lies. The file, version 2:
//
//     pellimor-progress 2
//     finished = 0123456789abcdef    one line per level finished
//     assisted = 89abcdef01234567    one line per level finished, but only ever with an assist on
//
// Version 1, which has no assisted lines, still reads; every file written is version 2. A level finished once as
// designed is no longer marked as assisted.
//
// Nothing can lose the progress: the file is written whole through AtomicFile, and a file with lines that cannot
// be read is set aside under a new name (never deleted) with one line said about it; the player keeps every line
// that could be read.
class Progress {
public:
    static constexpr int kVersion = 2;
    static constexpr int kVersionWithoutAssists = 1;
    static constexpr const char* kMagic = "pellimor-progress";
    static constexpr const char* kFileName = "progress";
    static constexpr const char* kFinished = "finished";
    static constexpr const char* kAssisted = "assisted";
    static constexpr const char* kAsideSuffix = ".damaged";
    // The longest progress file read: one short line for each level finished, so a few MB is a great many levels.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    enum class Access {
        Keep,      // the player's own game: reads the file, sets a damaged one aside and writes every finish
        ReadOnly,  // a game beside it (a best's check, the solver), a replay, a test play: reads, touches nothing
    };

    // `folder` is the game's data folder (PersonalBests::defaultFolder()); empty keeps the progress for this
    // session only.
    explicit Progress(std::string folder, Access access = Access::Keep);
    std::string path() const;

    // Reads the file, if there is one. A damaged file gives one line on `log` and is set aside; if it cannot be set
    // aside, it is never written over (the progress is then kept for this session only, and said so).
    void load(std::ostream& log);
    bool finished(const std::string& levelHash) const;
    // Finished, but never without an assist.
    bool finishedWithAssists(const std::string& levelHash) const;
    // Notes the level as finished (`withAssists`: with an assist on) and writes the file when that is news; a
    // failed write says one line on `log`, the level stays finished for this session and the next finish tries the
    // file again.
    void markFinished(const std::string& levelHash, std::ostream& log, bool withAssists = false);
    std::size_t count() const { return levels.size(); }

    // The file's text for a set of finished levels (those of them in `assisted` finished only with assists), and
    // the reverse; `read` keeps every line it could use and says what it could not in `error` ("line 3: ...").
    static std::string text(const std::set<std::string>& finished, const std::set<std::string>& assisted = {});
    static std::set<std::string> read(std::istream& in, std::string& error);
    static std::set<std::string> read(std::istream& in, std::string& error, std::set<std::string>& assisted);

    // The writer for the file (a test double can fail part way); not owned. Null writes with a plain AtomicFile.
    void setWriter(AtomicFile* writer);

private:
    bool save(std::ostream& log);
    AtomicFile& files();

    std::string folder;
    Access access;
    std::set<std::string> levels;
    std::set<std::string> assistedLevels;  // of `levels`, those never finished as designed
    bool damagedInPlace = false;  // a damaged file could not be set aside: the session's progress is not written
    bool saved = true;
    AtomicFile* writer = nullptr;
    AtomicFile plainFiles;
};
