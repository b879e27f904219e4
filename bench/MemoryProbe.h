#pragma once

#include <map>
#include <set>
#include <string>

// Resident memory of a fresh process, for the memory figures: the game's start-up followed by level resets, and the
// floor of the same window with every picture, font and sound the game shows decoded once (a level is its markers:
// the level picture is not among them). Each side runs in a child process (this
// program again, started with --memory-probe=...), so neither inherits the other's heap or peak.
class MemoryProbe {
public:
    static constexpr const char* kArgument = "--memory-probe=";

    // What one process holds now, from the kernel's and the allocator's own counts.
    struct Sample {
        long residentKb = 0;  // resident set now
        long peakKb = 0;      // highest resident set so far
        long heapBytes = 0;   // heap in use (small blocks and large mapped ones)
    };
    static Sample sample();

    // Child side: runs what `what` names ("game" or "floor:<list file>") and prints its figures on standard output,
    // one "name value" per line. The exit status.
    static int runChild(const std::string& what);

    // Parent side: writes the floor's file list, runs both children and returns their figures, the game's under
    // "game_..." and the floor's under "floor_...".
    static std::map<std::string, double> measure(const std::set<std::string>& pictures,
                                                 const std::set<std::string>& fonts,
                                                 const std::set<std::string>& sounds, const std::string& listFile);

    static constexpr int kResets = 10;

private:
    static int runGame();
    static int runFloor(const std::string& listFile);
    static std::map<std::string, double> runAndRead(const std::string& what);
};
