#pragma once

#include "share/WorldArchive.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Makes a world file of a world's folder, from the level select (MY LEVELS or any world): the world packed as
// `pellimor-world pack` packs it, each level's proof taken from beside it when it is one of that level's bytes,
// else searched for with the level solver. A proof found is also kept beside its level (NAME.replay, through
// AtomicFile), so the next export finds it at once. A level for which no proof is found is named, and the
// player is asked whether the world goes out without it. The file is written through AtomicFile into the
// download folder (`xdg-user-dir DOWNLOAD`, else the home folder), as ID.pellimor-world.
//
//     WorldExport exporting(worldFolder, WorldExport::defaultFolder());
//     exporting.start();                       // a thread of its own
//     ... each frame: exporting.levels(), exporting.progress(), exporting.searching() ...
//     exporting.unproven();                    // the levels without a proof, to ask about
//     exporting.write(error);                  // the file; path() says where
class WorldExport {
public:
    // How long the solver looks for one level's proof before the level is named as unproven.
    static constexpr double kSearchSeconds = 120.0;

    enum class Proof {
        Waiting,    // not looked at yet
        Searching,  // the solver is looking for one
        Kept,       // the proof beside the level is one of it
        Found,      // the solver found one
        None,       // no proof: `why` says why
    };
    struct Level {
        std::string file;  // the level's file name
        std::string name;
        Proof proof = Proof::Waiting;
        std::string why;
    };

    // How a level's proof is searched for: LevelSolver::solve with the budget; a test gives a quicker one. Gives
    // the replay's text, or empty with `why` set.
    using Search = std::function<std::string(const std::string& levelPath, std::string& why)>;

    WorldExport(std::string worldFolder, std::string outFolder, Search search = {});
    ~WorldExport();
    WorldExport(const WorldExport&) = delete;
    WorldExport& operator=(const WorldExport&) = delete;

    // The download folder as `xdg-user-dir DOWNLOAD` names it, else $HOME; empty when neither is a folder.
    static std::string defaultFolder();

    // Reads the world and looks for every level's proof, on a thread of its own.
    void start();
    void wait();
    // Stops after the level being searched (a search runs to its end or its budget); the levels after are named
    // as not looked at.
    void cancel() { stopAsked = true; }
    bool cancelled() const { return stopAsked; }
    bool searching() const { return started && !over; }
    bool done() const { return over; }
    // Why the world could not be packed at all, in one line; empty when it could.
    std::string problem() const;
    float progress() const;
    std::vector<Level> levels() const;
    // The names of the levels without a proof, once done.
    std::vector<std::string> unproven() const;
    // Writes the world file once done. False with `error` in one line.
    bool write(std::string& error);
    // Where the file goes (or went).
    std::string path() const;
    const WorldArchive& archive() const { return archive_; }

private:
    void run();

    std::string worldFolder;
    std::string outFolder;
    Search search;
    WorldArchive archive_;
    mutable std::mutex lock;  // guards `shown` and `problem_`
    std::vector<Level> shown;
    std::string problem_;
    std::thread worker;
    std::atomic<bool> started{false};
    std::atomic<bool> over{false};
    std::atomic<bool> stopAsked{false};
    std::atomic<std::size_t> looked{0};
};
