/*
 * Parses the whole table in the constructor, into one Level for each line that has a name, with
 * kNone for a figure that is absent or whose search failed. The sums pass over such figures and so
 * may cover fewer levels than the table lists. That is why speedUp() asks everyOneMeasured()
 * before it divides.
 */
#include "WorldSearchTable.h"

#include <cstdlib>
#include <sstream>

namespace {

// The exit status of a search that found a way to the pole.
constexpr const char* kFinishable = "0";

// The seconds in `fields[at]` when the status in `fields[statusAt]` says a way was found; kNone otherwise.
double secondsFound(const std::vector<std::string>& fields, std::size_t at, std::size_t statusAt) {
    // The sizes are tested first, so a line cut short gives kNone and is not read past its end.
    if (fields.size() <= at || fields.size() <= statusAt || fields[statusAt] != kFinishable) {
        return WorldSearchTable::kNone;
    }
    const char* text = fields[at].c_str();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole field must be a number: "12.5" gives 12.5, while "-", "3s" and an empty field give
    // kNone.
    return end == text || *end != '\0' || value < 0.0 ? WorldSearchTable::kNone : value;
}

constexpr double kMicrosPerSecond = 1e6;

double sumOf(const std::vector<WorldSearchTable::Level>& levels, double WorldSearchTable::Level::*figure) {
    double sum = 0.0;
    for (const WorldSearchTable::Level& level : levels) {
        // kNone is -1, so adding it would lower the sum: 2, kNone and 3 give 5, not 4.
        sum += level.*figure >= 0.0 ? level.*figure : 0.0;
    }
    return sum;
}

}  // namespace

WorldSearchTable::WorldSearchTable(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) {
            fields.push_back(field);
        }
        if (fields.empty() || fields[0].empty()) {
            continue;
        }
        Level level{fields[0], secondsFound(fields, 2, 1), secondsFound(fields, 8, 7)};
        const double todayRun = secondsFound(fields, 11, 1);
        const double forkingRun = secondsFound(fields, 12, 7);
        // Tested before the division, which would turn kNone into -0.000001.
        level.todayRun = todayRun >= 0.0 ? todayRun / kMicrosPerSecond : kNone;
        level.forkingRun = forkingRun >= 0.0 ? forkingRun / kMicrosPerSecond : kNone;
        rows.push_back(level);
    }
}

bool WorldSearchTable::everyOneMeasured() const {
    for (const Level& level : rows) {
        if (!level.measured()) {
            return false;
        }
    }
    // An empty table passes the loop untouched, yet has nothing measured.
    return !rows.empty();
}

double WorldSearchTable::todaySum() const {
    return sumOf(rows, &Level::today);
}

double WorldSearchTable::forkingSum() const {
    return sumOf(rows, &Level::forking);
}

double WorldSearchTable::todayRunSum() const {
    return sumOf(rows, &Level::todayRun);
}

double WorldSearchTable::forkingRunSum() const {
    return sumOf(rows, &Level::forkingRun);
}

double WorldSearchTable::speedUp() const {
    const double today = todayRunSum();
    return everyOneMeasured() && today > 0.0 ? forkingRunSum() / today : 0.0;
}
