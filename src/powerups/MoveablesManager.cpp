/*
 * Runs a pool of power-ups that is built once and reused: release() wakes an idle one, update()
 * moves those in play and draw() shows them. Idle means `alive` is false, and the hero's touch
 * makes a power-up idle again, ready for the next release.
 */
#include "powerups/MoveablesManager.h"

#include "core/Globals.h"
#include "player/Pemble.h"
#include "powerups/Mushroom.h"
#include "powerups/OneUp.h"
#include "sprites/Collision.h"

namespace {
constexpr int kPairs = 2;
}  // namespace

MoveablesManager::MoveablesManager() {
    for (int pair = 0; pair < kPairs; ++pair) {
        moveables.push_back(std::make_unique<Mushroom>());
        moveables.back()->alive = false;
        moveables.push_back(std::make_unique<OneUp>());
        moveables.back()->alive = false;
    }
}

void MoveablesManager::release(int typeCode, sf::Vector2f position) {
    if (moveablesManager == nullptr) {
        return;
    }
    for (auto& moveable : moveablesManager->moveables) {
        // With both of the wanted kind in play nothing matches, and the request is dropped.
        if (!moveable->alive && moveable->typeCode == typeCode) {
            // The velocity is kept from the last time this one was in play.
            moveable->alive = true;
            moveable->setPosition(position);
            return;
        }
    }
}

void MoveablesManager::update(Pemble* hero, float dt, MeetLevel meetLevel) {
    if (moveablesManager == nullptr) {
        return;
    }
    for (auto& moveable : moveablesManager->moveables) {
        if (!moveable->alive) {
            continue;  // one released later in the step is drawn where it comes out, not slid from its last use
        }
        // Noted even while the hero is dead, so a halted power-up is drawn at rest and not slid
        // again through its last step.
        moveable->stepStart.note(moveable->getPosition());
        if (!hero->alive) {
            continue;
        }
        // A touch takes the place of the level's rules for this step; update() below still runs.
        if (Collision::checkBoundingBox(hero, moveable.get())) {
            moveable->collisionResponse(hero, dt);
        } else {
            meetLevel(*moveable, dt);
        }
        moveable->update(dt);
    }
}

void MoveablesManager::draw(sf::RenderWindow* window, float through) {
    if (moveablesManager == nullptr) {
        return;
    }
    for (const auto& moveable : moveablesManager->moveables) {
        if (moveable->alive) {
            moveable->drawBetweenSteps(*window, through);
        }
    }
}
