#pragma once

#include "sprites/Collision.h"
#include "sprites/GameItems.h"
#include "sprites/StepStart.h"
#include "sprites/TypeCode.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// The item store: every static level item in the order the level image placed them. Once per frame it tests each
// live item against the hero, lets touched items respond, and updates them; then it draws them.
//
// A step costs what is near, not the level's length: the items never move sideways once stored (a bumped block
// only rises and falls), so the store keeps them ordered by x and tests only those a moving sprite can reach.
// Far items are left alone unless their update does more than turn their animation; those animations are brought
// up to date, exactly as if stepped, when anything looks at the item again (a touch, the drawing, `catchUp()`).
//
// `items` is open to everyone, and a test or a tool may empty it and fill it again by hand. The store then starts
// its ordering again: at every pass it checks that the list is the one it ordered (the same buffer and length, and
// every change since made through `add()`), which costs a comparison, not a walk. Only a list filled again straight
// into `items`, to exactly its old length, is not told apart from the old one: fill it through `add()`.
class GameItemsManager {
public:
    void add(std::unique_ptr<GameItems> item);
    void updateItems(MySprite* hero, float dt);
    // Each item is drawn `through` the last step (see StepStart), by default the whole of it. Only the items a pass
    // visits can move, and only they are noted as the pass reaches them; the others are drawn where they stand.
    void drawItems(sf::RenderWindow* window, float through = StepStart::kWholeStep);
    // A copy of the pointers, for the managers that walk the level while the store may grow.
    std::vector<GameItems*> getItems() const;
    // Brings every far item's animation up to date, for readers that look at items the store has left alone.
    void catchUp();

    // How a sprite other than the hero (an enemy, a power-up) meets the level, the same for the enemy and the
    // power-up managers: every live item it touches, in the store's order, acts on it. A pipe turns it round,
    // then `afterPipe()` runs; a block gives its usual response, then `afterBlock(block)` runs. Other items are
    // passed through.
    template <class AfterPipe, class AfterBlock>
    void meetLevel(MySprite& mover, float dt, AfterPipe afterPipe, AfterBlock afterBlock) {
        const auto meet = [&](std::size_t index) {
            GameItems* item = items[index].get();
            if (item == nullptr || !item->alive || !Collision::checkBoundingBox(&mover, item)) {
                return;
            }
            if (item->typeCode == TypeCode::Pipe) {
                mover.velocity.x = -mover.velocity.x;
                afterPipe();
            } else if (item->typeCode == TypeCode::Block) {
                bringUpToDate(index);
                item->collisionResponse(&mover, dt);
                afterBlock(*item);
                noteStepping(index);
            }
        };
        walkNear(mover, meet);
    }
    // The same with nothing after the pipe or the block: how a power-up meets the level.
    void meetLevel(MySprite& mover, float dt) {
        const auto nothingAfterPipe = [] {};
        const auto nothingAfterBlock = [](const GameItems&) {};
        meetLevel(mover, dt, nothingAfterPipe, nothingAfterBlock);
    }

    std::vector<std::unique_ptr<GameItems>> items;

private:
    // The stretch of x around a sprite in which the store looks for what it can touch.
    struct Window {
        float left;
        float right;
        bool holds(const MySprite& sprite) const;
    };
    static constexpr float kReach = 64.f;  // pixels on either side of the sprite

    // Visits, in the store's order, every item that `mover` can touch while it stays inside the window around
    // where it stood. A visit that moves it out continues with every later item, so nothing it may touch is missed.
    template <class Visit>
    void walkNear(const MySprite& mover, Visit visit) {
        orderByX();
        const Window window = around(mover);
        nearIndices(window, scratch);
        for (std::size_t k = 0; k < scratch.size(); ++k) {
            visit(scratch[k]);
            if (!window.holds(mover)) {
                for (std::size_t i = scratch[k] + 1; i < items.size(); ++i) {
                    visit(i);
                }
                return;
            }
        }
    }

    Window around(const MySprite& sprite) const;
    // The items whose boxes reach into `window`, in the store's order.
    void nearIndices(const Window& window, std::vector<std::size_t>& out) const;
    // Keeps the ordering by x in step with the items added since it was made; starts it again when the list was
    // changed by hand.
    void orderByX();
    // True while the list is as the store last left it.
    bool listAsLeft() const;
    void noteListAsLeft();
    // Drops the ordering and every note by item, for a list changed by hand.
    void forgetOrder();
    // The items a pass must visit wherever the hero is, in the store's order, merged into `out`.
    void addAlwaysStepped(std::vector<std::size_t>& out) const;
    // One item of the hero's pass: respond if touched, then update; `advance` is 1 when the pass steps the
    // animations.
    void visitInPass(std::size_t index, MySprite* hero, float dt, std::uint64_t advance);
    // Catches up a far item's animation to the passes run so far.
    void bringUpToDate(std::size_t index);
    // Records how the item steps now (after a response or an update that may have changed it).
    void noteStepping(std::size_t index);
    // The last live item, which a full pass leaves in currentItem.
    GameItems* lastLive();

    struct Placed {
        float left;         // the left edge of the item's box when ordered
        std::size_t index;  // in `items`
    };
    std::vector<Placed> byX;                 // every ordered item, by left edge
    std::size_t ordered = 0;                 // items[0, ordered) are in byX
    float widest = 0.f;                      // the widest box among them
    std::vector<std::uint64_t> shownAt;      // by item: the pass its animation was last stepped in
    std::vector<bool> alwaysStepped;         // by item: its update must run in every pass
    std::vector<std::size_t> alwaysIndices;  // the same items, in the store's order
    std::uint64_t passes = 0;                // hero passes with time in them
    float passStep = 0.f;                    // the time of every pass since the far animations were last caught up
    std::size_t lastLiveHint = 0;            // one past the last item that was live when last looked
    std::vector<std::size_t> passVisits;     // reused: the items the hero's pass visits
    std::vector<std::size_t> scratch;        // reused: the items a mover's walk visits
    const void* leftBuffer = nullptr;        // the list's buffer as the store last left it
    std::size_t leftLength = 0;              // the list's length as the store last left it
    bool changedByHand = false;              // an `add()` found the list changed since
};
