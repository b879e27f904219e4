#include "WorldSearchTable.h"

#include <cstdlib>
#include <sstream>

namespace {

// The exit status of a search that found a way to the pole.
constexpr const char* kFinishable = "0";

// The seconds in `fields[at]` when the status in `fields[statusAt]` says a way was found; kNone otherwise.
double secondsFound(const std::vector<std::string>& fields, std::size_t at, std::size_t statusAt) {
    if (fields.size() <= at || fields.size() <= statusAt || fields[statusAt] != kFinishable) {
        return WorldSearchTable::kNone;
    }
    const char* text = fields[at].c_str();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end == text || *end != '\0' || value < 0.0 ? WorldSearchTable::kNone : value;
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
        rows.push_back({fields[0], secondsFound(fields, 2, 1), secondsFound(fields, 8, 7)});
    }
}

bool WorldSearchTable::everyOneMeasured() const {
    for (const Level& level : rows) {
        if (!level.measured()) {
            return false;
        }
    }
    return !rows.empty();
}

double WorldSearchTable::todaySum() const {
    double sum = 0.0;
    for (const Level& level : rows) {
        sum += level.today >= 0.0 ? level.today : 0.0;
    }
    return sum;
}

double WorldSearchTable::forkingSum() const {
    double sum = 0.0;
    for (const Level& level : rows) {
        sum += level.forking >= 0.0 ? level.forking : 0.0;
    }
    return sum;
}

double WorldSearchTable::speedUp() const {
    const double today = todaySum();
    return everyOneMeasured() && today > 0.0 ? forkingSum() / today : 0.0;
}
