#include "sprites/TextureCache.h"

#include "app/ScopedWorkingDirectory.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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

}  // namespace
