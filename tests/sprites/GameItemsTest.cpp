#include "core/Globals.h"
#include "level/Bush.h"
#include "sprites/GameItems.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// An item with its own response that remembers what reached it.
class RecordingItem final : public GameItems {
public:
    void collisionResponse(MySprite* other, float dt) override {
        ++calls;
        lastOther = other;
        lastDt = dt;
    }

    int calls = 0;
    MySprite* lastOther = nullptr;
    float lastDt = 0.f;
};

constexpr float kDt = 0.016f;

TEST(GameItems, DefaultResponseForwardsToTheItemBeingTested) {
    testing_support::ScopedGlobals globals;
    Bush bush;
    RecordingItem tested;
    MySprite hero;
    currentItem = &tested;

    bush.collisionResponse(&hero, kDt);

    EXPECT_EQ(tested.calls, 1);
    EXPECT_EQ(tested.lastOther, &hero);
    EXPECT_FLOAT_EQ(tested.lastDt, kDt);
}

TEST(GameItems, DefaultResponseDoesNothingWithoutATestedItem) {
    testing_support::ScopedGlobals globals;
    Bush bush;
    bush.setPosition(40.f, 50.f);
    MySprite hero;
    hero.setPosition(45.f, 55.f);
    hero.velocity = {10.f, 20.f};
    currentItem = nullptr;

    bush.collisionResponse(&hero, kDt);

    EXPECT_EQ(hero.getPosition(), sf::Vector2f(45.f, 55.f));
    EXPECT_EQ(hero.velocity, sf::Vector2f(10.f, 20.f));
    EXPECT_FALSE(hero.airborne);
    EXPECT_EQ(bush.getPosition(), sf::Vector2f(40.f, 50.f));
}

// A forwarding item that is itself the tested item would call itself for ever; it stops instead, also when the call
// reaches it through another forwarding item.
TEST(GameItems, ForwardingStopsAtATestedItemWithoutItsOwnResponse) {
    testing_support::ScopedGlobals globals;
    Bush tested;
    Bush other;
    MySprite hero;
    currentItem = &tested;

    tested.collisionResponse(&hero, kDt);
    other.collisionResponse(&hero, kDt);

    EXPECT_EQ(currentItem, &tested);
}

}  // namespace
