#include "level/GameItemsManager.h"

#include "core/Globals.h"
#include "sprites/Collision.h"
#include "sprites/ScreenCulling.h"

#include <algorithm>

bool GameItemsManager::Window::holds(const MySprite& sprite) const {
    const sf::FloatRect box = sprite.getCollisionBox();
    return box.left >= left && box.left + box.width <= right;
}

void GameItemsManager::add(std::unique_ptr<GameItems> item) {
    // Emptied and filled again through `add()`, the list may come back to the length it had: the change is seen
    // here, at the first item added after it.
    changedByHand = changedByHand || !listAsLeft();
    items.push_back(std::move(item));
    shownAt.push_back(passes);  // a new item's animation has not been stepped yet
    alwaysStepped.push_back(false);
    lastLiveHint = items.size();
    noteListAsLeft();
}

void GameItemsManager::updateItems(MySprite* hero, float dt) {
    if (!hero->alive) {
        return;
    }
    // Assume the hero is in the air; the landing rule of whatever block or pipe he stands on clears it again, so
    // after the pass `airborne` says whether he stands on anything.
    hero->airborne = true;
    orderByX();
    // Far animations are counted in passes of one length. A pass of another length (a test's own frame times)
    // first brings every far animation up to date, and the count goes on in the new length.
    if (dt > 0.f && dt != passStep) {
        catchUp();
        passStep = dt;
    }
    const std::uint64_t advance = dt > 0.f ? 1 : 0;
    const std::size_t countAtStart = items.size();
    GameItems* last = lastLive();
    // Items are handled strictly in order, so an earlier item moves the hero before a later one is tested. The
    // pass visits only the items near the hero and those whose update must always run; the others would neither
    // touch him nor change. If a response carries him out of the stretch looked at, every later item is visited.
    const Window window = around(*hero);
    nearIndices(window, passVisits);
    addAlwaysStepped(passVisits);
    for (const std::size_t index : passVisits) {
        visitInPass(index, hero, dt, advance);
        if (!window.holds(*hero)) {
            // By index, with the length read afresh: an item added during the pass is visited in the same pass.
            for (std::size_t i = index + 1; i < items.size(); ++i) {
                visitInPass(i, hero, dt, advance);
            }
            passes += advance;
            return;
        }
    }
    // The pass ends with the last live item in currentItem, as if it had visited them all; an item added during
    // the pass is visited in the same pass.
    if (last != nullptr) {
        currentItem = last;
    }
    for (std::size_t i = countAtStart; i < items.size(); ++i) {
        visitInPass(i, hero, dt, advance);
    }
    passes += advance;
}

void GameItemsManager::visitInPass(std::size_t index, MySprite* hero, float dt, std::uint64_t advance) {
    if (index >= items.size()) {
        return;  // the list was emptied by a response during the pass
    }
    GameItems* item = items[index].get();
    if (item == nullptr || !item->alive) {
        return;
    }
    bringUpToDate(index);
    item->stepStart.note(item->getPosition());
    currentItem = item;
    if (Collision::checkBoundingBox(hero, item) && item->collidable) {
        item->collisionResponse(hero, dt);
    }
    item->update(dt);
    if (index < shownAt.size()) {
        shownAt[index] = passes + advance;
        noteStepping(index);
    }
}

void GameItemsManager::drawItems(sf::RenderWindow* window, float through) {
    orderByX();
    // Only a screenful of a long level is ever in view; the rest would cost a draw each and show nothing.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const GameItems* item = items[i].get();
        if (item != nullptr && item->alive && !ScreenCulling::whollyOffScreen(*window, *item)) {
            bringUpToDate(i);
            item->drawBetweenSteps(*window, through);
        }
    }
}

std::vector<GameItems*> GameItemsManager::getItems() const {
    std::vector<GameItems*> copy;
    copy.reserve(items.size());
    for (const auto& item : items) {
        copy.push_back(item.get());
    }
    return copy;
}

void GameItemsManager::catchUp() {
    orderByX();
    for (std::size_t i = 0; i < items.size(); ++i) {
        bringUpToDate(i);
    }
}

GameItemsManager::Window GameItemsManager::around(const MySprite& sprite) const {
    const sf::FloatRect box = sprite.getCollisionBox();
    return {box.left - kReach, box.left + box.width + kReach};
}

void GameItemsManager::nearIndices(const Window& window, std::vector<std::size_t>& out) const {
    out.clear();
    // Every box whose left edge lies at most the widest box's width before the window may reach into it; the
    // exact test uses the same sums as the collision test.
    const float firstLeft = window.left - widest - 1.f;
    auto it = std::lower_bound(byX.begin(), byX.end(), firstLeft,
                               [](const Placed& placed, float left) { return placed.left < left; });
    for (; it != byX.end() && it->left <= window.right + 1.f; ++it) {
        const GameItems* item = items[it->index].get();
        if (item == nullptr || !item->alive) {
            continue;
        }
        const sf::FloatRect box = item->getCollisionBox();
        if (box.left <= window.right && box.left + box.width >= window.left) {
            out.push_back(it->index);
        }
    }
    std::sort(out.begin(), out.end());
}

void GameItemsManager::orderByX() {
    if (changedByHand || !listAsLeft()) {
        forgetOrder();
    }
    if (ordered == items.size()) {
        return;
    }
    // Items put straight into the list have no notes yet.
    shownAt.resize(items.size(), passes);
    alwaysStepped.resize(items.size(), false);
    for (std::size_t i = ordered; i < items.size(); ++i) {
        if (items[i] == nullptr) {
            continue;
        }
        const sf::FloatRect box = items[i]->getCollisionBox();
        byX.push_back({box.left, i});
        widest = std::max(widest, box.width);
        noteStepping(i);
    }
    std::sort(byX.begin(), byX.end(), [](const Placed& a, const Placed& b) {
        return a.left < b.left || (a.left == b.left && a.index < b.index);
    });
    ordered = items.size();
    noteListAsLeft();
}

bool GameItemsManager::listAsLeft() const {
    return items.size() == leftLength && static_cast<const void*>(items.data()) == leftBuffer;
}

void GameItemsManager::noteListAsLeft() {
    leftLength = items.size();
    leftBuffer = items.data();
}

void GameItemsManager::forgetOrder() {
    byX.clear();
    ordered = 0;
    widest = 0.f;
    shownAt.assign(items.size(), passes);
    alwaysStepped.assign(items.size(), false);
    alwaysIndices.clear();
    lastLiveHint = items.size();
    changedByHand = false;
    noteListAsLeft();
}

void GameItemsManager::addAlwaysStepped(std::vector<std::size_t>& out) const {
    // A handful of items at most, each put in its place; a merge would take a buffer at every step.
    for (const std::size_t index : alwaysIndices) {
        const auto at = std::lower_bound(out.begin(), out.end(), index);
        if (at == out.end() || *at != index) {
            out.insert(at, index);
        }
    }
}

void GameItemsManager::bringUpToDate(std::size_t index) {
    if (index >= shownAt.size() || shownAt[index] >= passes) {
        return;
    }
    GameItems* item = items[index].get();
    if (item != nullptr && item->alive && item->stepping() == GameItems::Stepping::AnimationOnly) {
        item->catchUpAnimation(passStep, passes - shownAt[index]);
    }
    shownAt[index] = passes;
}

void GameItemsManager::noteStepping(std::size_t index) {
    const GameItems* item = items[index].get();
    const bool always = item != nullptr && item->alive && item->stepping() == GameItems::Stepping::Always;
    if (always == alwaysStepped[index]) {
        return;
    }
    alwaysStepped[index] = always;
    const auto at = std::lower_bound(alwaysIndices.begin(), alwaysIndices.end(), index);
    if (always) {
        alwaysIndices.insert(at, index);
    } else {
        alwaysIndices.erase(at);
    }
}

GameItems* GameItemsManager::lastLive() {
    // An item that has gone never comes back, so the last live one only moves towards the front.
    std::size_t end = std::min(lastLiveHint, items.size());
    while (end > 0 && (items[end - 1] == nullptr || !items[end - 1]->alive)) {
        --end;
    }
    lastLiveHint = end;
    return end > 0 ? items[end - 1].get() : nullptr;
}
