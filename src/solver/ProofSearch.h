#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/types.h>

// The editor's proof, away from its window: the game's own binary started in its hidden `--solve` mode (see
// ProofCommand) as a child process of its own process group, through posix_spawn (never a fork of the windowed
// process), its one line read from a pipe that poll() never waits on. The level maker goes on drawing meanwhile.
//
// The search runs in a process of its own, though it needs no second process to copy the game: a level being made
// may crash the game or run it out of memory, and the editor with it must not go.
//
// Nothing of a search outlives what it was for: the whole group is killed when the search is cancelled, replaced or
// destroyed, and the child dies with its parent (see ParentDeath) when it ends any other way: killed, or ended by
// exit() without its destructors, as the window library does when the display goes away. The child's own end is
// watched, not the pipe's: anything the child left in its group may hold the pipe open, so a child that was killed
// or stopped is seen at the next poll(), and its group killed with it.
class ProofSearch {
public:
    enum class State {
        Idle,       // no search asked for yet, or the last one cancelled
        Searching,  // the child runs
        Found,      // a way to the pole: `path` holds the hero's middle at every step
        Stuck,      // no way: `furthest` is where the furthest attempt ended
        Failed,     // the search could not run; `error` says why
    };

    ProofSearch() = default;
    // Ends a search still running, with every process of its group.
    ~ProofSearch();
    ProofSearch(const ProofSearch&) = delete;
    ProofSearch& operator=(const ProofSearch&) = delete;

    // Starts `binary --solve levelFile --out replayFile`, ending any search before. False, with `error` set and the
    // state Failed, when the child cannot be started.
    bool start(const std::string& binary, const std::string& levelFile, const std::string& replayFile);
    // Reads what the child has said so far without waiting; once it has ended, the state says what it found. A
    // child that was killed, or stopped (it would never end), is a Failed search that names the signal.
    void poll();
    // Waits for the child to end, then as poll(): for the tests and the command line, never the editor's frame.
    void finish();
    // Ends a running search at once; the state goes back to Idle.
    void cancel();

    // The one line the child prints, read into the state and its findings; the path file is read for a way found.
    void readLine(const std::string& line, const std::string& pathFile);
    // The search's process group (the child's own id) while it runs; -1 when none runs.
    pid_t group() const { return child; }

    State state = State::Idle;
    std::vector<sf::Vector2f> path;  // Found: the hero's middle at each step in the level
    std::uint64_t poleSteps = 0;     // Found: steps of play from the level's start to the pole
    sf::Vector2f furthest;           // Stuck: the furthest attempt's end, the hero's left edge and feet
    double seconds = 0.0;            // the search's own time, as the child measured it
    std::string error;               // Failed: why

private:
    // Takes in what the pipe holds now, without waiting; closes it at its end.
    void readPipe();
    // The child has ended or stopped, as `how` says: its group is ended and what it said is read.
    void ended(const siginfo_t& how);
    // Kills the whole group and waits for the child; nothing is left to end after.
    void endGroup();

    pid_t child = -1;
    int pipe = -1;         // the read end of the child's standard output; -1 when none is open
    std::string said;      // what the child has printed so far
    std::string pathFile;  // where the child writes the hero's path
};
