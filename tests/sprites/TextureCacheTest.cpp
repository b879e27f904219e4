#include "sprites/TextureCache.h"

#include "app/ScopedWorkingDirectory.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const sf::Vector2u kHeroSheetSize(232, 50);

// A picture stays decoded after its last user lets go, so the next level reset finds it; clearing the cache lets
// it go for good.
TEST(TextureCache, KeepsAPictureWithoutUsersUntilCleared) {
    std::weak_ptr<const sf::Texture> kept;
    {
        const SharedTexture first = TextureCache::load(MainGame::kHeroSheetFile);
        ASSERT_EQ(first->getSize(), kHeroSheetSize);
        EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile), first);
        kept = first;
    }
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile), kept.lock());

    TextureCache::clear();

    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile)->getSize(), kHeroSheetSize);
}

// The name is read relative to the working directory: in a folder without the picture the same name is another,
// unreadable file, which is tried again at every request and read once it is there.
TEST(TextureCache, SameNameElsewhereIsAnotherFileAndAFailedLoadIsTriedAgain) {
    const fs::path sheet = fs::absolute(MainGame::kHeroSheetFile);
    const SharedTexture here = TextureCache::load(MainGame::kHeroSheetFile);
    ScopedWorkingDirectory empty;
    ASSERT_TRUE(empty.entered());

    const SharedTexture missing = TextureCache::load(MainGame::kHeroSheetFile);
    EXPECT_NE(missing, here);
    EXPECT_EQ(missing->getSize(), sf::Vector2u(0, 0));

    fs::create_directories(fs::path(MainGame::kHeroSheetFile).parent_path());
    fs::copy_file(sheet, MainGame::kHeroSheetFile);
    const SharedTexture found = TextureCache::load(MainGame::kHeroSheetFile);
    EXPECT_NE(found, here);
    EXPECT_EQ(found->getSize(), kHeroSheetSize);
}

// A picture named by its absolute path and by its name from the working directory is one picture, in a batch or
// not; a batch keeps the directory it began in, and the next load after it reads the directory anew.
TEST(TextureCache, ABatchFindsWhatALoadFindsAndKeepsItsDirectory) {
    TextureCache::clear();
    const fs::path sheet = fs::absolute(MainGame::kHeroSheetFile);
    const SharedTexture alone = TextureCache::load(MainGame::kHeroSheetFile);
    ASSERT_EQ(alone->getSize(), kHeroSheetSize);
    EXPECT_EQ(TextureCache::load(sheet.string()), alone);
    {
        const TextureCache::Batch batch;
        EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile), alone);
        EXPECT_EQ(TextureCache::load(sheet.string()), alone);
        {
            const TextureCache::Batch inner;
            EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile), alone);
        }
        ScopedWorkingDirectory empty;
        ASSERT_TRUE(empty.entered());
        EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile), alone) << "the batch's directory, not the new one";
    }
    ScopedWorkingDirectory empty;
    ASSERT_TRUE(empty.entered());
    EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile)->getSize(), sf::Vector2u(0, 0));
    {
        const TextureCache::Batch batch;
        EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile)->getSize(), sf::Vector2u(0, 0));
        EXPECT_EQ(TextureCache::load(sheet.string()), alone);
    }
}

// Games on their own threads load the same pictures at once, and one of them clears the cache meanwhile: each load
// gives the picture whole, and a picture held is never taken from its holder.
TEST(TextureCache, GamesOnSeveralThreadsShareOnePicture) {
    TextureCache::clear();
    const SharedTexture held = TextureCache::load(MainGame::kHeroSheetFile);
    constexpr int kThreads = 4;
    constexpr int kLoads = 50;
    std::atomic<int> wrong{0};
    std::vector<std::thread> games;
    for (int game = 0; game < kThreads; ++game) {
        games.emplace_back([&, game] {
            for (int i = 0; i < kLoads; ++i) {
                const TextureCache::Batch batch;
                if (TextureCache::load(MainGame::kHeroSheetFile)->getSize() != kHeroSheetSize) {
                    ++wrong;
                }
                if (game == 0 && i % 10 == 0) {
                    TextureCache::clear();
                }
            }
        });
    }
    for (std::thread& game : games) {
        game.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(held->getSize(), kHeroSheetSize);
    const SharedTexture first = TextureCache::load(MainGame::kHeroSheetFile);
    EXPECT_EQ(TextureCache::load(MainGame::kHeroSheetFile), first);
}

}  // namespace
