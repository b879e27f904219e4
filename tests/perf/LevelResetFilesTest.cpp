#include "FileLog.h"
#include "reliability/ReliabilityFixture.h"

#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <functional>
#include <iterator>
#include <sstream>

using namespace testing_support;
using namespace reliability;

namespace {

constexpr const char* kMapMessage = "Error loading map file!";
constexpr int kQuietResets = 3;

// What one level reset of the main game opened and built.
struct ResetSeen {
    std::set<std::string> files;  // distinct paths opened
    int opens = 0;                // every open, repeated ones included
    std::size_t items = 0;
    std::size_t spawns = 0;
    bool reported = false;  // the map message was written

    std::string list() const {
        std::ostringstream out;
        std::copy(files.begin(), files.end(), std::ostream_iterator<std::string>(out, "; "));
        return out.str();
    }
};

// The file log sees every file the picture, sound and font decoders open, whoever asks for it.
ResetSeen resetAndWatch() {
    testing::internal::CaptureStdout();
    FileLog::start();
    mainGame->resetLevel();
    ResetSeen seen;
    seen.files = FileLog::stop();
    seen.opens = FileLog::opens();
    seen.reported = testing::internal::GetCapturedStdout().find(kMapMessage) != std::string::npos;
    seen.items = gameItems->items.size();
    seen.spawns = enemyManager->spawns.size();
    return seen;
}

// The shipped level's pictures and image are decoded at start-up, whose main game builds the level once. From then
// on a reset reads no file at all, until the level file changes on disk.
TEST(LevelReset, OpensNoFileAfterTheFirstUntilTheLevelFileIsTouched) {
    AssetSandbox sandbox;
    GameHarness harness;
    const std::size_t items = gameItems->items.size();
    const std::size_t spawns = enemyManager->spawns.size();
    ASSERT_GT(items, 0u);
    ASSERT_GT(spawns, 0u);

    for (int i = 0; i < kQuietResets; ++i) {
        const ResetSeen seen = resetAndWatch();
        EXPECT_EQ(seen.opens, 0) << "reset " << i + 1 << " opened " << seen.list();
        EXPECT_EQ(seen.items, items);
        EXPECT_EQ(seen.spawns, spawns);
    }

    // A level maker saves the file again: same size, a new modification time.
    const fs::path level = sandbox.levelImage();
    fs::last_write_time(level, fs::last_write_time(level) + std::chrono::seconds(2));
    const ResetSeen touched = resetAndWatch();
    EXPECT_EQ(touched.files, std::set<std::string>{MainGame::kLevelFile});
    EXPECT_EQ(touched.opens, 1);
    EXPECT_EQ(touched.items, items);
    EXPECT_EQ(touched.spawns, spawns);

    const ResetSeen after = resetAndWatch();
    EXPECT_EQ(after.opens, 0) << "opened " << after.list();
    EXPECT_EQ(after.items, items);
}

struct LevelChange {
    const char* name;
    std::function<void(const fs::path&)> change;
    std::size_t items;  // what each later reset builds
    bool reported;      // each later reset writes the map message
    int laterOpens;     // files opened by the second reset after the change
};

void rebuildAsOneBlock(const fs::path& level) {
    sf::Image image;
    image.create(1, 1, sf::Color::Black);
    ASSERT_TRUE(image.saveToFile(level.string()));
}

void removeFile(const fs::path& level) {
    ASSERT_TRUE(fs::remove(level));
}

class LevelResetAfterChange : public testing::TestWithParam<LevelChange> {};

// A level file rebuilt during the run is built at the next reset, and the new one is kept in turn; a level file
// that is gone is tried, and reported, at every reset, as a level file that was never there.
TEST_P(LevelResetAfterChange, EveryResetBuildsWhatTheFileNowHolds) {
    const LevelChange& change = GetParam();
    AssetSandbox sandbox;
    GameHarness harness;
    change.change(sandbox.levelImage());

    const ResetSeen first = resetAndWatch();
    EXPECT_EQ(first.files, std::set<std::string>{MainGame::kLevelFile});
    const ResetSeen second = resetAndWatch();
    EXPECT_EQ(second.opens, change.laterOpens) << "opened " << second.list();
    for (const ResetSeen& seen : {first, second}) {
        EXPECT_EQ(seen.items, change.items);
        EXPECT_EQ(seen.reported, change.reported);
    }
}

const LevelChange kChanges[] = {
    {"RebuiltAsAnotherLevel", rebuildAsOneBlock, 1, false, 0},
    {"Removed", removeFile, 0, true, 1},
};

INSTANTIATE_TEST_SUITE_P(LevelReset, LevelResetAfterChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<LevelChange>& info) { return info.param.name; });

}  // namespace
