#pragma once

#include "powerups/Moveables.h"
#include "sprites/StepStart.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>
#include <vector>

class MySprite;
class Pemble;

// A fixed pool of two mushrooms and two extra lives, created idle; a block that has finished its release puts the
// first idle one of the wanted kind on its top.
class MoveablesManager {
public:
    MoveablesManager();

    // How a power-up meets the level's pipes and blocks: the item store's rule, handed in by whoever holds the
    // store, since the store stands on a floor above the power-ups.
    using MeetLevel = void (*)(MySprite& mover, float dt);

    // These act on the one manager behind `moveablesManager`; without a manager they do nothing.
    static void release(int typeCode, sf::Vector2f position);
    // A power-up the hero does not touch meets the level through `meetLevel`, then moves.
    static void update(Pemble* hero, float dt, MeetLevel meetLevel);
    // Each power-up is drawn `through` the last step (see StepStart), by default the whole of it.
    static void draw(sf::RenderWindow* window, float through = StepStart::kWholeStep);

    std::vector<std::unique_ptr<Moveables>> moveables;  // Mushroom, OneUp, Mushroom, OneUp
};
