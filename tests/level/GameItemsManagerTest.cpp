#include "level/GameItemsManager.h"

#include "core/Globals.h"
#include "core/SimulationStep.h"
#include "sprites/Animation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the store did, in the order it did it.
struct Event {
    std::string what;        // "respond" or "update"
    std::string item;        // the item's name
    bool heroAirborne;       // the hero's flag at that moment
    GameItems* currentItem;  // the global at that moment
};

// A level item that records every response and update, and can do something extra while it responds.
class RecordingItem final : public GameItems {
public:
    RecordingItem(std::string itemName, std::vector<Event>& events, MySprite& hero)
        : name(std::move(itemName)), log(events), watched(hero) {
        collidable = true;
        alive = true;
        setSize({55.f, 55.f});
        collisionBox = {0.f, 0.f, 55.f, 55.f};
    }

    void collisionResponse(MySprite* other, float) override {
        log.push_back({"respond", name, other->airborne, currentItem});
        if (onResponse) {
            onResponse(other);
        }
    }

    void update(float dt) override {
        log.push_back({"update", name, watched.airborne, currentItem});
        if (currentAnimation != nullptr) {
            currentAnimation->animate(dt);
            setTextureRect(currentAnimation->getCurrentFrame());
        }
    }
    Stepping stepping() const override { return kind; }

    std::string name;
    Stepping kind = Stepping::Always;
    Animation spin;  // shown when the item is made to animate
    std::vector<Event>& log;
    MySprite& watched;
    std::function<void(MySprite*)> onResponse;
};

class GameItemsManagerTest : public ::testing::Test {
protected:
    GameItemsManagerTest() {
        hero.alive = true;
        hero.setSize({50.f, 50.f});
        hero.collisionBox = {0.f, 0.f, 50.f, 50.f};
        hero.setPosition(100.f, 100.f);
    }

    // An item touching the hero (or far away from it), appended to the store.
    RecordingItem* add(const std::string& name, bool touching = true) {
        auto item = std::make_unique<RecordingItem>(name, events, hero);
        item->setPosition(touching ? sf::Vector2f(120.f, 140.f) : sf::Vector2f(900.f, 900.f));
        RecordingItem* raw = item.get();
        store.add(std::move(item));
        return raw;
    }

    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (const Event& event : events) {
            out.push_back(event.what + " " + event.item);
        }
        return out;
    }

    testing_support::ScopedGlobals globals;
    MySprite hero;
    GameItemsManager store;
    std::vector<Event> events;
};

using Steps = std::vector<std::string>;

TEST_F(GameItemsManagerTest, EachItemRespondsThenUpdatesInListOrderWithAirborneSetFirst) {
    RecordingItem* a = add("a");
    RecordingItem* far = add("far", false);
    RecordingItem* b = add("b");
    hero.airborne = false;

    store.updateItems(&hero, testing_support::kFrame);

    EXPECT_EQ(steps(), (Steps{"respond a", "update a", "update far", "respond b", "update b"}));
    EXPECT_TRUE(events[0].heroAirborne);
    EXPECT_EQ(events[0].currentItem, a);
    EXPECT_EQ(events[2].currentItem, far);
    EXPECT_EQ(events[3].currentItem, b);
    EXPECT_EQ(currentItem, b);
}

TEST_F(GameItemsManagerTest, LandingInAResponseClearsAirborneForTheRestOfThePass) {
    RecordingItem* floor = add("floor");
    add("next");
    floor->onResponse = [](MySprite* other) { other->airborne = false; };

    store.updateItems(&hero, testing_support::kFrame);

    EXPECT_FALSE(hero.airborne);
    EXPECT_FALSE(events[2].heroAirborne);  // seen by the second item's response
}

TEST_F(GameItemsManagerTest, DeadHeroLeavesEverythingAsItWas) {
    add("a");
    hero.alive = false;
    hero.airborne = false;

    store.updateItems(&hero, testing_support::kFrame);

    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(hero.airborne);
    EXPECT_EQ(currentItem, nullptr);
}

TEST_F(GameItemsManagerTest, InactiveItemsAreNotTestedUpdatedOrMadeCurrent) {
    RecordingItem* a = add("a");
    RecordingItem* gone = add("gone");
    gone->alive = false;

    store.updateItems(&hero, testing_support::kFrame);

    EXPECT_EQ(steps(), (Steps{"respond a", "update a"}));
    EXPECT_EQ(currentItem, a);
}

TEST_F(GameItemsManagerTest, TouchedItemThatIsNotCollidableIsOnlyUpdated) {
    RecordingItem* scenery = add("scenery");
    scenery->collidable = false;

    store.updateItems(&hero, testing_support::kFrame);

    EXPECT_EQ(steps(), (Steps{"update scenery"}));
}

TEST_F(GameItemsManagerTest, ItemAppendedDuringThePassIsVisitedInTheSamePass) {
    RecordingItem* spawner = add("spawner");
    spawner->onResponse = [this](MySprite*) {
        if (store.items.size() < 2) {
            add("late");
        }
    };

    store.updateItems(&hero, testing_support::kFrame);

    EXPECT_EQ(steps(), (Steps{"respond spawner", "update spawner", "respond late", "update late"}));
}

TEST_F(GameItemsManagerTest, EarlierItemMovesTheHeroBeforeALaterOneIsTested) {
    RecordingItem* pusher = add("pusher");
    add("behind");
    pusher->onResponse = [](MySprite* other) { other->setPosition(600.f, 600.f); };

    store.updateItems(&hero, testing_support::kFrame);

    EXPECT_EQ(steps(), (Steps{"respond pusher", "update pusher", "update behind"}));
}

TEST_F(GameItemsManagerTest, GetItemsCopiesThePointersInOrder) {
    RecordingItem* a = add("a");
    RecordingItem* b = add("b");

    std::vector<GameItems*> copy = store.getItems();
    add("c");

    EXPECT_EQ(copy, (std::vector<GameItems*>{a, b}));
}

// A test or a tool may empty the list and fill it again by hand, with fewer, as many or more items, through `add`
// or straight into the list. The next pass touches exactly the new items: the touched one responds, the far one
// whose update must always run is updated, and none of the old ones is visited (nor any place past the list's end).
TEST_F(GameItemsManagerTest, AListEmptiedAndFilledAgainFromOutsideIsPassedAsItNowStands) {
    const struct {
        const char* name;
        int oldCount;
        bool throughAdd;
    } cases[] = {
        {"fewer, added", 6, true},   {"as many, added", 2, true}, {"more, added", 1, true},
        {"fewer, put in", 6, false}, {"more, put in", 1, false},
    };
    for (const auto& c : cases) {
        GameItemsManager list;
        const auto item = [&](const std::string& name, sf::Vector2f at) {
            auto made = std::make_unique<RecordingItem>(name, events, hero);
            made->setPosition(at);
            return made;
        };
        for (int i = 0; i < c.oldCount; ++i) {
            // Beside the hero, where the new touched item stands: a stale ordering would find them.
            list.add(item("old" + std::to_string(i), {60.f + 10.f * static_cast<float>(i), 140.f}));
        }
        list.updateItems(&hero, testing_support::kFrame);
        events.clear();

        list.items.clear();
        std::unique_ptr<GameItems> refill[] = {item("far", {600.f, 600.f}), item("touched", {120.f, 140.f})};
        for (auto& made : refill) {
            if (c.throughAdd) {
                list.add(std::move(made));
            } else {
                list.items.push_back(std::move(made));
            }
        }
        list.updateItems(&hero, testing_support::kFrame);

        EXPECT_EQ(steps(), (Steps{"update far", "respond touched", "update touched"})) << c.name;
        events.clear();
    }
}

// An item far from the hero is left alone unless its update must always run; an animation-only one is brought up
// to date, exactly, when looked at.
TEST_F(GameItemsManagerTest, FarItemsAreLeftAloneAndAnimationsCaughtUpExactly) {
    add("still", false)->kind = GameItems::Stepping::Still;
    add("always", false);
    RecordingItem* spinning = add("spinning", false);
    spinning->kind = GameItems::Stepping::AnimationOnly;
    Animation twin;  // stepped by hand at every pass, as a store that visits everything would
    for (int i = 0; i < 6; ++i) {
        twin.addFrame({i * 10, 0, 10, 10});
    }
    twin.setFrameTime(1.f / 6.f);
    spinning->spin = twin;
    spinning->currentAnimation = &spinning->spin;
    constexpr float kStep = static_cast<float>(SimulationStep::kSeconds);
    constexpr int kPasses = 1000;

    for (int i = 0; i < kPasses; ++i) {
        store.updateItems(&hero, kStep);
        twin.animate(kStep);
    }

    const Steps done = steps();
    EXPECT_EQ(std::count(done.begin(), done.end(), "update always"), kPasses);
    EXPECT_EQ(std::count(done.begin(), done.end(), "update still"), 0);
    EXPECT_EQ(std::count(done.begin(), done.end(), "update spinning"), 0);
    EXPECT_EQ(currentItem, spinning);  // the last live item, as if every item had been visited
    store.catchUp();
    EXPECT_EQ(spinning->spin.currentFrame, twin.currentFrame);
    EXPECT_EQ(spinning->spin.elapsedTime, twin.elapsedTime);
    EXPECT_EQ(spinning->getTextureRect(), twin.getCurrentFrame());
}

// A pass of another length brings the far animations up to date first; the count goes on in the new length.
TEST_F(GameItemsManagerTest, PassesOfAnotherLengthKeepFarAnimationsExact) {
    RecordingItem* spinning = add("spinning", false);
    spinning->kind = GameItems::Stepping::AnimationOnly;
    Animation twin;
    for (int i = 0; i < 3; ++i) {
        twin.addFrame({i * 10, 0, 10, 10});
    }
    twin.setFrameTime(0.05f);
    spinning->spin = twin;
    spinning->currentAnimation = &spinning->spin;
    const float lengths[] = {
        testing_support::kFrame, testing_support::kFrame, 0.f, testing_support::kFrame / 3.f, 0.01f, 0.01f,
        testing_support::kFrame};

    for (int round = 0; round < 20; ++round) {
        for (const float dt : lengths) {
            store.updateItems(&hero, dt);
            twin.animate(dt);
        }
    }

    EXPECT_TRUE(events.empty());
    store.catchUp();
    EXPECT_EQ(spinning->spin.currentFrame, twin.currentFrame);
    EXPECT_EQ(spinning->spin.elapsedTime, twin.elapsedTime);
}

// The store's drawing given the window alone shows the whole of the last step: the picture the main game draws at a
// frame that falls on a step (`through` 1), every live item in it, each where the step left it.
TEST_F(GameItemsManagerTest, DrawingGivenTheWindowAloneShowsTheWholeStep) {
    RecordingItem* moving = add("moving");
    moving->setFillColor(sf::Color::Red);
    moving->setPosition(60.f, 40.f);
    moving->stepStart.note({50.f, 40.f});  // ten pixels right in the last step
    RecordingItem* standing = add("standing");
    standing->setFillColor(sf::Color::Yellow);
    standing->setPosition(130.f, 80.f);

    using testing_support::pictureOf;
    const sf::Image alone = pictureOf([&](sf::RenderWindow* window) { store.drawItems(window); });
    const sf::Image wholeStep = pictureOf([&](sf::RenderWindow* window) { store.drawItems(window, 1.f); });
    const sf::Image stepBegun = pictureOf([&](sf::RenderWindow* window) { store.drawItems(window, 0.f); });
    const sf::Image withoutTheStanding = pictureOf([&](sf::RenderWindow* window) {
        standing->alive = false;
        store.drawItems(window);
        standing->alive = true;
    });
    EXPECT_TRUE(testing_support::samePicture(alone, wholeStep));
    EXPECT_FALSE(testing_support::samePicture(wholeStep, stepBegun));  // the step shows in the picture
    EXPECT_FALSE(testing_support::samePicture(alone, withoutTheStanding));
}

}  // namespace
