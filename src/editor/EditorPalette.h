#pragma once

#include "levelsource/LevelMarker.h"
#include "sprites/MySprite.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <memory>
#include <optional>
#include <vector>

// The strip of every marker kind the level source knows, each shown by its picture in the game, from which the
// level maker picks what a click places. The kinds come in the catalog's order; the number keys pick the first ten.
class EditorPalette {
public:
    // The strip fills `strip` of the picture, one box per kind.
    explicit EditorPalette(sf::FloatRect strip);

    MarkerKind chosen() const;
    std::size_t chosenIndex() const { return chosen_; }
    std::size_t size() const { return kinds.size(); }
    void choose(std::size_t index);
    void choose(MarkerKind kind);
    // The next or the one before, going round at the ends.
    void step(int by);
    // The kind whose box holds the picture point `point`, if any.
    std::optional<std::size_t> indexAt(sf::Vector2f point) const;
    bool holds(sf::Vector2f point) const { return strip.contains(point); }

    void draw(sf::RenderTarget& target) const;

    sf::FloatRect strip;

private:
    sf::FloatRect box(std::size_t index) const;

    std::vector<MarkerKind> kinds;
    std::vector<std::unique_ptr<MySprite>> pictures;  // by kind, scaled into their boxes
    std::size_t chosen_ = 0;
};
