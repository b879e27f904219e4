// The recovery copy: written after 30 seconds of changes and not before, offered when newer than the level, removed
// by a clean save, and a folder that cannot take it reported in one line without touching the edits.

#include "editor/RecoveryCopy.h"

#include "editor/EditStack.h"
#include "editor/LevelDocument.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "world/LevelTemplate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

namespace {

// The tests run RecoveryCopy on a clock they supply: changed() and update() take the time as a
// number, so thirty seconds pass without waiting. The fixture keeps a level in memory, the same
// level as a file on disk, and a log stream. A test edits the level, tells the copy when, then
// calls update() with a later time and looks at the result, the copy's file and the log. Which of
// the two files is newer is settled by setting the level file's time.
class RecoveryCopyTest : public ::testing::Test {
protected:
    RecoveryCopyTest() : level(LevelTemplate::make()) {
        fs::create_directories(temporary.path / "levels");
        levelPath = (temporary.path / "levels" / "mine.level").string();
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // test looks at it.
        std::ofstream(levelPath) << level.text();
        // Only named, not created: the first write has to make the missing folders itself.
        folder = (temporary.path / "state" / "pellimor" / "recovery").string();
    }

    // One change to the level at `now`, as the editor makes it.
    void edit(RecoveryCopy& copy, double now, int x) {
        // Going through the stack lets a test undo the edit; the copy hears only the time and gets
        // the level at update().
        stack.perform(level, level.placeObject(MarkerKind::Glumpet, x, 600));
        copy.changed(now);
    }

    // Declared first, so the folder exists before the constructor body uses its path and is
    // destroyed after the other members.
    TemporaryFolder temporary;
    LevelDocument level;
    EditStack stack;
    std::string levelPath;
    std::string folder;
    std::ostringstream log;
};

TEST_F(RecoveryCopyTest, WrittenAfterThirtySecondsOfChangesAndNotBefore) {
    RecoveryCopy copy(levelPath, folder, log);
    EXPECT_FALSE(copy.update(100.0, level)) << "nothing changed";
    edit(copy, 100.0, 500);
    edit(copy, 120.0, 600);
    EXPECT_FALSE(copy.update(129.9, level));
    EXPECT_FALSE(fs::exists(copy.path()));
    // The wait runs from the first unwritten change, not the latest: 100 + 30 = 130, although the
    // edit at 120 is only ten seconds old.
    EXPECT_TRUE(copy.update(130.0, level));
    EXPECT_EQ(testing_support::readFile(copy.path()), level.text());
    EXPECT_FALSE(copy.update(200.0, level)) << "nothing changed since";
    EXPECT_EQ(log.str(), "");
}

TEST_F(RecoveryCopyTest, NamedApartForLevelsOfOneNameInTwoFolders) {
    const RecoveryCopy here(levelPath, folder, log);
    const RecoveryCopy there((temporary.path / "mine.level").string(), folder, log);
    EXPECT_NE(here.path(), there.path());
    EXPECT_EQ(fs::path(here.path()).parent_path(), fs::path(folder));
    // rfind with position 0 matches only at the start, so this asks for the level's file name as
    // prefix; what follows the dash tells the two apart.
    EXPECT_EQ(fs::path(here.path()).filename().string().rfind("mine.level-", 0), 0u);
}

TEST_F(RecoveryCopyTest, OfferedWhenNewerThanTheLevelAndRemovedByACleanSave) {
    RecoveryCopy copy(levelPath, folder, log);
    EXPECT_FALSE(copy.newerThanLevel()) << "no copy yet";
    edit(copy, 0.0, 500);
    ASSERT_TRUE(copy.update(RecoveryCopy::kIntervalSeconds, level));

    // Times are set a minute either side of the copy's, because files written moments apart could
    // carry equal times.
    const auto copyTime = fs::last_write_time(copy.path());
    fs::last_write_time(levelPath, copyTime - std::chrono::minutes(1));
    const auto offer = copy.newerThanLevel();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->text, level.text());

    fs::last_write_time(levelPath, copyTime + std::chrono::minutes(1));
    EXPECT_FALSE(copy.newerThanLevel()) << "the level was saved after the copy";

    fs::remove(levelPath);
    EXPECT_TRUE(copy.newerThanLevel()) << "the level's file is gone";

    copy.saved();
    EXPECT_FALSE(fs::exists(copy.path()));
    EXPECT_FALSE(copy.newerThanLevel());
    EXPECT_EQ(log.str(), "");
}

// A save takes the edits the copy was waiting for to the disk: nothing is written for them afterwards, and the next
// change waits its own 30 seconds.
TEST_F(RecoveryCopyTest, ACleanSaveLeavesNothingPending) {
    RecoveryCopy copy(levelPath, folder, log);
    edit(copy, 100.0, 500);
    copy.saved();
    EXPECT_FALSE(copy.update(100.0 + RecoveryCopy::kIntervalSeconds, level));
    // At 400 the edit from 100 is long overdue, so a wait merely restarted by saved() would show
    // here.
    EXPECT_FALSE(copy.update(100.0 + 10 * RecoveryCopy::kIntervalSeconds, level));
    EXPECT_FALSE(fs::exists(copy.path()));

    edit(copy, 500.0, 600);
    EXPECT_FALSE(copy.update(500.0 + RecoveryCopy::kIntervalSeconds - 0.1, level));
    EXPECT_TRUE(copy.update(500.0 + RecoveryCopy::kIntervalSeconds, level));
    EXPECT_EQ(testing_support::readFile(copy.path()), level.text());
    EXPECT_EQ(log.str(), "");
}

TEST_F(RecoveryCopyTest, AFolderThatCannotTakeItIsOneLineAndTheEditsStay) {
    // A file where the state folder should be stops everyone, root included.
    fs::create_directories(temporary.path / "state");
    std::ofstream(temporary.path / "state" / "pellimor") << "in the way";
    RecoveryCopy copy(levelPath, folder, log);
    edit(copy, 0.0, 500);
    // Taken between the two edits, so that undoing the second must give exactly this text.
    const std::string edited = level.text();
    EXPECT_FALSE(copy.update(30.0, level));
    edit(copy, 31.0, 600);
    // The second edit's wait is over too (31 + 30 = 61), yet the log must still hold a single
    // line.
    EXPECT_FALSE(copy.update(61.0, level));

    const auto lines = testing_support::linesOf(log.str());
    ASSERT_EQ(lines.size(), 1u) << log.str();
    EXPECT_NE(lines[0].find("not written"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(copy.path()), std::string::npos) << lines[0];
    EXPECT_TRUE(stack.canUndo());
    stack.undo(level);
    EXPECT_EQ(level.text(), edited);
}

TEST(RecoveryCopyNowhereTest, NoFolderIsOneLineThatEscapesWhatCannotBePrinted) {
    std::ostringstream log;
    // The name holds a real escape character, which a terminal would act on; the log must spell it
    // as the four characters \x1b.
    RecoveryCopy nowhere("level\x1b[31m.level", "", log);
    nowhere.changed(0.0);
    EXPECT_FALSE(nowhere.update(RecoveryCopy::kIntervalSeconds, LevelDocument(LevelTemplate::make())));
    EXPECT_EQ(nowhere.path(), "");
    EXPECT_EQ(testing_support::linesOf(log.str()).size(), 1u) << log.str();
    EXPECT_EQ(log.str().find('\x1b'), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("\\x1b"), std::string::npos) << log.str();
}

}  // namespace
