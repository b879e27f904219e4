#include "ReportRows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string results() {
    std::ifstream in(std::string(PELLIMOR_SOURCE_DIR) + "/bench/RESULTS.md");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool hasRow(const std::string& text, const std::string& label) {
    std::istringstream lines(text);
    std::string line;
    const std::string start = "| " + std::string(label) + " |";
    while (std::getline(lines, line)) {
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The committed results are the bench's own: a row the benchmark writes today is in them, so a change to a row
// comes with a run of ./bench.sh that writes it.
TEST(BenchResults, TheCommittedResultsHaveEveryRowTheBenchWrites) {
    const std::string text = results();
    ASSERT_FALSE(text.empty()) << "bench/RESULTS.md cannot be read";
    for (const char* label : ReportRows::kAll) {
        EXPECT_TRUE(hasRow(text, label)) << "bench/RESULTS.md has no row \"" << label
                                         << "\": run ./bench.sh and commit what it writes";
    }
}

// A reader can tell where and when the figures were taken: the machine's cores (online, and those the run could use),
// the commit measured and the day.
TEST(BenchResults, TheCommittedResultsNameTheirMachineCommitAndDate) {
    const std::string text = results();
    EXPECT_TRUE(std::regex_search(text, std::regex("\nMachine: [^\n]*, [0-9]+ cores online, [0-9]+ in this run's "
                                                   "affinity, ")))
        << "no cores in the heading";
    EXPECT_TRUE(std::regex_search(text, std::regex("\nCommit: [0-9a-f]{7,40}[ .]"))) << "no commit in the heading";
    EXPECT_TRUE(std::regex_search(text, std::regex("\nDate: 20[0-9]{2}-[01][0-9]-[0-3][0-9] ")))
        << "no date in the heading";
}
