#include "reliability/ReliabilityFixture.h"

#include "level/GameItemsManager.h"

using namespace testing_support;
using namespace reliability;

// The short scripted run of the real frame step that the memory checker also runs (see test.sh --valgrind): the
// shipped assets, every screen of a lost game, three level resets, and every sprite gone with the game.
TEST(ScreenWalk, LostGameWithTheShippedAssetsVisitsEveryScreenAndKeepsTheLevelTheSameSize) {
    const long spritesBefore = MySprite::liveCount();
    {
        GameHarness harness;
        const LiveObjects atStart = LiveObjects::now();
        const std::size_t items = gameItems->items.size();
        ASSERT_GT(items, 0u) << "the shipped level builds items";

        const ScreenWalk walk = walkThroughScreens(harness);
        expectEveryScreenOfALostGame(walk);
        EXPECT_EQ(walk.levelResets, Pemble::kStartLives);
        EXPECT_EQ(gameItems->items.size(), items);
        EXPECT_EQ(LiveObjects::now(), atStart);
    }
    EXPECT_EQ(MySprite::liveCount(), spritesBefore);
}
