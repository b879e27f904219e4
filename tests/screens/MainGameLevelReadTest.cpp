// The main game reads its level when a game first needs it: start-up to the title decodes no level, and after the
// first read a reset builds from what was kept and opens no file.

#include "screens/MainGame.h"

#include "FileLog.h"
#include "core/Globals.h"
#include "level/GameItemsManager.h"
#include "level/LevelFixture.h"
#include "screens/MainMenu.h"
#include "session/Session.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "world/LevelFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using testing_support::ScopedDataHome;
using testing_support::TemporaryFolder;

struct LevelCase {
    const char* name;
    const char* file;
};

void PrintTo(const LevelCase& level, std::ostream* out) {
    *out << level.name;
}

class LevelRead : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelRead, StartUpToTheTitleDecodesNoLevelAndASecondResetNothing) {
    level_fixture::keepGraphicsContext();
    TemporaryFolder data;
    const ScopedDataHome home(data.path);
    const std::string file = GetParam().file;
    // Nothing kept from an earlier game: a read at start-up would open the file.
    LevelFile::forget();

    const std::uint64_t before = LevelFile::decodes();
    Session session(nullptr, file, Settings(), Session::Sound::Off, Progress::Access::ReadOnly);
    for (int step = 0; step < 5; ++step) {
        session.step();
    }
    EXPECT_EQ(LevelFile::decodes(), before) << "decoded at start-up";
    EXPECT_EQ(currentLevel, static_cast<Level*>(mainMenu));
    EXPECT_TRUE(gameItems->items.empty());

    mainGame->startGame();
    EXPECT_EQ(LevelFile::decodes(), before + 1) << "the first game decodes its level once";
    const std::size_t items = gameItems->items.size();
    EXPECT_GT(items, 100u);

    FileLog::start();
    mainGame->resetLevel();
    mainGame->readLevel();
    mainGame->resetLevel();
    FileLog::stop();
    EXPECT_EQ(FileLog::opens(), 0) << "a reset after the first read opens no file";
    EXPECT_EQ(LevelFile::decodes(), before + 1);
    EXPECT_EQ(gameItems->items.size(), items);
    LevelFile::forget();
}

INSTANTIATE_TEST_SUITE_P(MainGame, LevelRead,
                         testing::Values(LevelCase{"ShippedImage", MainGame::kLevelFile},
                                         LevelCase{"WorldSource", "Assets/Sprites/Tile Maps/1-2.level"}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

}  // namespace
