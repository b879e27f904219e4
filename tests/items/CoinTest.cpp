/*
 * Runs a coin through the store's pass to show that a touch pays one coin and 200 points and
 * leaves it dead, then steps a lone coin's animation by hand.
 */
#include "items/Coin.h"

#include "level/GameItemsManager.h"
#include "level/LevelFixture.h"
#include "player/Pemble.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(Coin, CoinInTheStoreIsCollectedOnce) {
    level_fixture::keepGraphicsContext();
    ScopedGlobals globals;
    SoundBoard board;
    Pemble hero;
    hero.setPosition(100.f, 100.f);
    GameItemsManager store;
    auto coin = std::make_unique<Coin>();
    coin->setPosition(120.f, 110.f);
    coin->alive = true;
    // The store takes ownership below, so the test keeps a raw pointer to read the coin
    // afterwards.
    Coin* placed = coin.get();
    store.add(std::move(coin));

    store.updateItems(&hero, kFrame);

    EXPECT_FALSE(placed->alive);
    EXPECT_TRUE(isPlaying("CollectCoin"));
    EXPECT_EQ(hero.coins, 1);
    EXPECT_EQ(hero.score, 200);

    // Clears the first sound so that a repeat would show.
    silence();
    store.updateItems(&hero, kFrame);
    EXPECT_EQ(hero.coins, 1);
    EXPECT_EQ(hero.score, 200);
    EXPECT_FALSE(isPlaying("CollectCoin"));
}

TEST(Coin, SpinsThroughItsFourFramesInTwoThirdsOfASecond) {
    level_fixture::keepGraphicsContext();
    Coin coin;
    EXPECT_FALSE(coin.alive);  // whoever puts a coin into play sets it
    EXPECT_EQ(coin.getSize(), sf::Vector2f(30.f, 42.f));
    EXPECT_EQ(coin.getTextureRect(), sf::IntRect(0, 0, 10, 14));

    const int lefts[] = {16, 32, 48, 0};
    // One step is one frame, 1/6 s; four make 4/6 s, and the last wraps from 48 back to 0.
    for (int left : lefts) {
        coin.update(1.f / 6.f);
        EXPECT_EQ(coin.getTextureRect(), sf::IntRect(left, 0, 10, 14));
    }
}

}  // namespace
