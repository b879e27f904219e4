// The player's own levels: NEW LEVEL's file made from the template and its line added to the pack, each written
// whole, and the world as the level select reads it.

#include "world/MyLevels.h"

#include "editor/LevelDocument.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "world/LevelTemplate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A pack that cannot be read as one (a named pipe, a link, one past the bound) is never written over with a pack of
// the new level alone: the player's list would be lost. Nothing is made, and the reason says why at once.
TEST(MyLevels, APackThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& pack, const fs::path& folder)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& pack, const fs::path&) { ASSERT_EQ(::mkfifo(pack.c_str(), 0600), 0); },
         "world.pack: a named pipe, not a plain file; no level added"},
        {"a link",
         [](const fs::path& pack, const fs::path& folder) {
             std::ofstream(folder / "elsewhere.pack") << "level = mine.level\n";
             fs::create_symlink(folder / "elsewhere.pack", pack);
         },
         "world.pack: a symbolic link, not a plain file; no level added"},
        {"past the bound",
         [](const fs::path& pack, const fs::path&) {
             std::ofstream(pack).close();
             fs::resize_file(pack, World::kMaxPackBytes + 1);
         },
         "world.pack: longer than 64 KB; no level added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder temporary;
        const fs::path folder = temporary.path / MyLevels::kFolder;
        fs::create_directories(folder);
        c.make(folder / World::kPackFile, folder);
        const auto before = fs::symlink_status(folder / World::kPackFile).type();
        std::string error;
        EXPECT_TRUE(MyLevels::addNew(temporary.path.string(), error).empty());
        EXPECT_EQ(error, c.reason);
        EXPECT_FALSE(fs::exists(folder / "level-1.level"));
        EXPECT_EQ(fs::symlink_status(folder / World::kPackFile).type(), before);
    }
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
