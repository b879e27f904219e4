#pragma once

#include "core/AtomicFile.h"
#include "timeattack/BestRun.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// The player's fastest time-attack run on one level, kept from one session to the next: one text file per level,
// named after the level image's hash, in the XDG data folder. Nothing can lose a best: a new best is written to a
// temporary file beside the old one, pushed to the disk and renamed over it, and a stored best that does not hold up
// is set aside under a new name, never deleted. The file, version 1:
//
//     pellimor-best 1
//     run-steps 5123              the run's time in simulation steps
//     pellimor-replay 1           then the run's replay in the replays' own text format, to the end of the file
//     ...
class PersonalBests {
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kMagic = "pellimor-best";
    static constexpr const char* kRunSteps = "run-steps";
    static constexpr const char* kFilePrefix = "best-";  // best-<level hash>.run
    static constexpr const char* kFileSuffix = ".run";
    static constexpr const char* kAsideSuffix = ".rejected";  // a best that did not hold up: best-<hash>.run.rejected

    // `$XDG_DATA_HOME/pellimor`, or `~/.local/share/pellimor` when the variable is unset, empty or not an absolute
    // path; empty when neither the variable nor HOME gives a folder.
    static std::string defaultFolder();
    static std::string folderFrom(const char* xdgDataHome, const char* home);

    // `levelHash` as Replay::hashFile gives it for the level image being played.
    PersonalBests(std::string folder, std::string levelHash);
    // The best's file for this level, in the folder; empty when there is no folder or no level hash to name it by.
    std::string path() const;

    // Plays a run through the game's rules: empty when it reaches the pole in exactly run.runSteps steps of its
    // attempt, else why not (a few words). Given by the game; the store only calls it. An empty Check takes every
    // run that reads well.
    using Check = std::function<std::string(const BestRun& run)>;
    // Reads the stored best of this level, if any, and checks it; call it before the first offer. A file that
    // cannot be read or parsed, is cut short, belongs to another level or fails `check` is set aside and reported in
    // one line on `log`; the player then has no best. No file: no best, nothing said.
    void load(const Check& check, std::ostream& log);
    const std::optional<BestRun>& best() const;
    // The best in memory is the one in the file (true too when there is no best at all).
    bool saved() const { return isSaved; }

    // Keeps `run` as the best when there is none or it is strictly faster; gives true when it became the best. The
    // folder is created when missing. A folder that cannot be written or a failed write says one line on `log` and
    // leaves the previous file whole; the run is still this session's best, and every later offer tries to write it
    // again. A run whose file the next start would refuse (another level's, a time of 0 steps or longer than its
    // replay) is not kept at all, in one line on `log`.
    bool offer(const BestRun& run, std::ostream& log);

    // The writer used for the file and for setting a file aside (a test double can fail part way); not owned, and
    // it must outlive this store. Null, the default, writes with a plain AtomicFile.
    void setWriter(AtomicFile* writer);

    // The file's text for `run`.
    static std::string text(const BestRun& run);
    // Reads a whole best-run file; on failure `error` says what is wrong, with the line number ("line 2: ...").
    static std::optional<BestRun> read(std::istream& in, std::string& error);

private:
    // Writes the best in memory to its file; false, with one line on `log`, when it could not.
    bool save(std::ostream& log);
    AtomicFile& files();

    std::string folder;
    std::string levelHash;
    std::optional<BestRun> bestRun;
    bool isSaved = true;
    bool rejectedInPlace = false;  // a rejected file could not be set aside: it must move before a best replaces it
    AtomicFile* writer = nullptr;
    AtomicFile plainFiles;  // used when no writer is set
};
