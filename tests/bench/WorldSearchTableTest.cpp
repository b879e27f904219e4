#include "WorldSearchTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One line of bench.sh's table: today's exit status and seconds, then the earlier tool's, then both whole runs in
// microseconds.
std::string line(const std::string& name, const std::string& status, const std::string& seconds,
                 const std::string& oldStatus, const std::string& oldSeconds, const std::string& run = "250000",
                 const std::string& oldRun = "2500000") {
    return name + "\t" + status + "\t" + seconds + "\t49.2\t567\t90\tsame\t" + oldStatus + "\t" + oldSeconds +
           "\t567\t136\t" + run + "\t" + oldRun + "\n";
}

}  // namespace

// Each level's two times are read from their own columns, and the sums set against each other.
TEST(WorldSearchTable, ReadsBothTimesOfEachLevelAndSetsTheSumsAgainstEachOther) {
    const WorldSearchTable table(line("1-1", "0", "0.2", "0", "1.6", "212500", "1700000") +
                                 line("1-3", "0", "0.3", "0", "4.7", "137500", "4800000"));
    ASSERT_EQ(table.levels().size(), 2u);
    EXPECT_EQ(table.levels()[1].name, "1-3");
    EXPECT_DOUBLE_EQ(table.levels()[0].today, 0.2);
    EXPECT_DOUBLE_EQ(table.levels()[0].forking, 1.6);
    EXPECT_DOUBLE_EQ(table.levels()[1].today, 0.3);
    EXPECT_DOUBLE_EQ(table.levels()[1].forking, 4.7);
    EXPECT_TRUE(table.everyOneMeasured());
    EXPECT_DOUBLE_EQ(table.todaySum(), 0.5);
    EXPECT_DOUBLE_EQ(table.forkingSum(), 6.3);
    EXPECT_DOUBLE_EQ(table.levels()[0].todayRun, 0.2125);
    EXPECT_DOUBLE_EQ(table.levels()[1].forkingRun, 4.8);
    EXPECT_DOUBLE_EQ(table.todayRunSum(), 0.35);
    EXPECT_DOUBLE_EQ(table.forkingRunSum(), 6.5);
    // The whole runs are judged: the search's own clock counts tenths of a second.
    EXPECT_DOUBLE_EQ(table.speedUp(), 6.5 / 0.35);
}

// A level on which either tool found no way, or gave no time, leaves the sums unjudged: a sum that left a level out
// would flatter the faster side.
TEST(WorldSearchTable, ALevelWithoutBothTimesLeavesTheSumsUnjudged) {
    const std::string good = line("1-1", "0", "0.2", "0", "1.6");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"today found no way", good + line("1-2", "1", "600.0", "0", "0.7")},
        {"the earlier tool found no way", good + line("1-2", "0", "0.1", "1", "600.0")},
        {"today gave no time", good + line("1-2", "0", "-", "0", "0.7")},
        {"the earlier tool gave no time", good + line("1-2", "0", "0.1", "0", "-")},
        {"a time that is not a number", good + line("1-2", "0", "0.1", "0", "0.7s")},
        {"no earlier tool's columns", good + "1-2\t0\t0.1\t48.6\t449\t90\tsame\n"},
        {"today's whole run not timed", good + line("1-2", "0", "0.1", "0", "0.7", "-")},
        {"the earlier whole run not timed", good + line("1-2", "0", "0.1", "0", "0.7", "250000", "-")},
        {"a whole run of no time", good + line("1-2", "0", "0.1", "0", "0.7", "0")},
        {"no level at all", ""},
    };
    for (const auto& c : cases) {
        const WorldSearchTable table(c.text);
        EXPECT_FALSE(table.everyOneMeasured()) << c.what;
        EXPECT_EQ(table.speedUp(), 0.0) << c.what;
    }
}

// A level whose search failed keeps its row, its missing time shown as none, and blank lines are no levels.
TEST(WorldSearchTable, KeepsAFailedLevelsRowAndSkipsBlankLines) {
    const WorldSearchTable table("\n" + line("1-1", "0", "0.2", "2", "-") + "\n");
    ASSERT_EQ(table.levels().size(), 1u);
    EXPECT_DOUBLE_EQ(table.levels()[0].today, 0.2);
    EXPECT_EQ(table.levels()[0].forking, WorldSearchTable::kNone);
    EXPECT_FALSE(table.levels()[0].measured());
}
