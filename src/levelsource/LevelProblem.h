#pragma once

#include <SFML/System/Vector2.hpp>

#include <string>

// One finding of the level check, about one pixel of the level image.
struct LevelProblem {
    enum class Severity { Error, Warning };

    Severity severity;
    sf::Vector2i at;  // the marker pixel the finding is about
    std::string message;
};
