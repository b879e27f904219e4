#pragma once

#include <SFML/System/Vector2.hpp>

// An enemy's start point from the level image, written by the level loader into the enemy manager's list; the
// enemy is created when the hero comes near.
struct EnemySpawn {
    int kind = 0;  // 1 Glumpet, 2 Torvik; anything else spawns nothing
    sf::Vector2f position;
    bool spawned = false;
};
