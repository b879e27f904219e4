#pragma once

#include <string>
#include <vector>

// bench.sh's table of the world's search, one line a level, tab-separated: name, exit status, search seconds,
// seconds to the pole, moves searched, peak memory in MB, whether the replay found is the committed proof; then the
// same level searched by the tool of an earlier commit: its exit status, search seconds, moves searched and peak
// memory; last, each tool's whole run in microseconds of wall time (today's, then the earlier one's). "-" stands for a
// figure a tool did not print. Read here into each level's two search times, its two whole runs, and their sums.
class WorldSearchTable {
public:
    static constexpr double kNone = -1.0;  // a level on which a tool found no way, or gave no time

    struct Level {
        std::string name;
        double today = kNone;       // seconds, by the search's own clock
        double forking = kNone;     // the same by the earlier tool's
        double todayRun = kNone;    // seconds of the tool's whole run, from its start to its exit
        double forkingRun = kNone;  // the same of the earlier tool
        bool measured() const { return today >= 0.0 && forking >= 0.0 && todayRun > 0.0 && forkingRun > 0.0; }
    };

    explicit WorldSearchTable(const std::string& text);

    const std::vector<Level>& levels() const { return rows; }
    // Both tools found a way on every level and gave its time, on at least one level: only then are the sums set
    // against each other.
    bool everyOneMeasured() const;
    // The sums of the searches' own clocks (tenths of a second each) and of the whole runs.
    double todaySum() const;
    double forkingSum() const;
    double todayRunSum() const;
    double forkingRunSum() const;
    // How many times faster today's whole runs are in sum than the earlier tool's, the figure judged (the search's
    // own clock is too coarse for a tenth of a second's search); 0 unless every one was measured.
    double speedUp() const;

private:
    std::vector<Level> rows;
};
