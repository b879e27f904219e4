// The player's own levels: NEW LEVEL's file made from the template and its line added to the pack, each written
// whole, and the world as the level select reads it.

#include "world/MyLevels.h"

#include "editor/LevelDocument.h"
#include "editor/LevelTemplate.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

namespace {

TEST(MyLevels, NewLevelsAreNumberedFromTheTemplateAndListedInThePack) {
    TemporaryFolder temporary;
    const std::string data = temporary.path.string();
    std::ostringstream warnings;
    const World none = MyLevels::read(data, warnings);
    EXPECT_EQ(none.name, MyLevels::kName);
    EXPECT_TRUE(none.levels.empty());
    EXPECT_TRUE(warnings.str().empty());  // no levels made yet is no fault

    std::string error;
    const std::string first = MyLevels::addNew(data, error);
    const std::string second = MyLevels::addNew(data, error);
    ASSERT_FALSE(second.empty()) << error;
    const fs::path folder = temporary.path / MyLevels::kFolder;
    EXPECT_EQ(fs::path(first), folder / "level-1.level");
    EXPECT_EQ(fs::path(second), folder / "level-2.level");
    EXPECT_EQ(testing_support::readFile(first), LevelDocument(LevelTemplate::make()).text());
    const std::vector<std::string> pack = testing_support::linesOf(testing_support::readFile(folder / "world.pack"));
    ASSERT_GE(pack.size(), 2u);
    EXPECT_EQ(pack[pack.size() - 2], "level = level-1.level");
    EXPECT_EQ(pack.back(), "level = level-2.level");
    // Nothing but the pack and the levels: no temporary file of a write is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);

    const World mine = MyLevels::read(data, warnings);
    EXPECT_EQ(mine.name, MyLevels::kName);
    ASSERT_EQ(mine.levels.size(), 2u);
    EXPECT_TRUE(mine.levels[0].playable());
    EXPECT_EQ(mine.levels[1].name, "level-2");
}

TEST(MyLevels, APackThatCannotBeWrittenLeavesNoNewLevelBehind) {
    TemporaryFolder temporary;
    const fs::path folder = temporary.path / MyLevels::kFolder;
    // A folder where the pack should be: the pack's write cannot put its file there.
    fs::create_directories(folder / "world.pack");
    std::string error;
    EXPECT_TRUE(MyLevels::addNew(temporary.path.string(), error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(folder / "level-1.level"));
    EXPECT_TRUE(fs::is_directory(folder / "world.pack"));
}

TEST(MyLevels, AReadOnlyPackIsKeptAndNoLevelIsMade) {
    TemporaryFolder temporary;
    const fs::path folder = temporary.path / MyLevels::kFolder;
    fs::create_directories(folder);
    std::ofstream(folder / "world.pack") << "# kept as it is\n";
    fs::permissions(folder / "world.pack", fs::perms::owner_read | fs::perms::group_read);
    std::string error;
    EXPECT_TRUE(MyLevels::addNew(temporary.path.string(), error).empty());
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(testing_support::readFile(folder / "world.pack"), "# kept as it is\n");
    EXPECT_FALSE(fs::exists(folder / "level-1.level"));
}

TEST(MyLevels, WithoutADataFolderNothingIsMade) {
    std::string error;
    EXPECT_TRUE(MyLevels::addNew("", error).empty());
    EXPECT_FALSE(error.empty());
}

// A pack of World::kMaxLevels levels is whole; one more would be a level the select leaves out, so it is refused in
// words and nothing is made.
TEST(MyLevels, TheLastLevelThePackHoldsIsMadeAndOneMoreIsRefusedInWords) {
    TemporaryFolder temporary;
    const std::string data = temporary.path.string();
    const fs::path folder = temporary.path / MyLevels::kFolder;
    fs::create_directories(folder);
    std::string pack = "# made by hand\nname = mine\n\n";
    for (std::size_t n = 1; n < World::kMaxLevels; ++n) {
        const std::string name = "level-" + std::to_string(n) + ".level";
        std::ofstream(folder / name) << LevelDocument(LevelTemplate::make()).text();
        pack += "level = " + name + "\n";
    }
    std::ofstream(folder / "world.pack") << pack;

    std::string error;
    const std::string last = MyLevels::addNew(data, error);
    ASSERT_EQ(fs::path(last), folder / ("level-" + std::to_string(World::kMaxLevels) + ".level")) << error;
    std::ostringstream warnings;
    const World full = MyLevels::read(data, warnings);
    ASSERT_EQ(full.levels.size(), World::kMaxLevels);
    EXPECT_EQ(fs::path(full.levels.back().file), fs::path(last));
    EXPECT_TRUE(full.levels.back().playable());
    EXPECT_TRUE(warnings.str().empty()) << warnings.str();
    std::string reason;
    EXPECT_TRUE(MyLevels::full(full, reason));
    EXPECT_EQ(reason, "MY LEVELS holds 99 levels at most");

    const std::string packBefore = testing_support::readFile(folder / "world.pack");
    EXPECT_TRUE(MyLevels::addNew(data, error).empty());
    EXPECT_EQ(error, "MY LEVELS holds 99 levels at most");
    EXPECT_FALSE(fs::exists(folder / ("level-" + std::to_string(World::kMaxLevels + 1) + ".level")));
    EXPECT_EQ(testing_support::readFile(folder / "world.pack"), packBefore);

    World oneShort = full;
    oneShort.levels.pop_back();
    EXPECT_FALSE(MyLevels::full(oneShort, reason));
}

// Room for a level but not for its line: a pack near its size limit, mostly comments.
TEST(MyLevels, APackThatWouldGrowPastItsSizeIsRefusedAndNothingIsMade) {
    TemporaryFolder temporary;
    const fs::path folder = temporary.path / MyLevels::kFolder;
    fs::create_directories(folder);
    const std::string pack = std::string(World::kMaxPackBytes - 4, '#') + "\n";
    std::ofstream(folder / "world.pack") << pack;
    std::string error;
    EXPECT_TRUE(MyLevels::addNew(temporary.path.string(), error).empty());
    EXPECT_NE(error.find("longer than a pack can be"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder / "level-1.level"));
    EXPECT_EQ(testing_support::readFile(folder / "world.pack"), pack);
}

}  // namespace
