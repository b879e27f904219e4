#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

// The editor's camera over the level: which part of the level the picture's level area shows, at one of three
// zoom steps (every pixel, every second pixel, the whole level's width). It turns a point of the picture into the
// level's pixel under it and keeps the camera inside the level.
class EditorView {
public:
    enum class Zoom { Full, Half, Whole };
    static constexpr float kScrollStep = 110.f;  // picture pixels one arrow press or wheel notch moves: two cells

    // The level area is `area` of the 1024 x 768 picture; the level is `levelSize` pixels.
    EditorView(sf::FloatRect area, sf::Vector2i levelSize);

    // The level's pixel under the picture point `point` (which may lie outside the area).
    sf::Vector2f levelAt(sf::Vector2f point) const;
    // The picture point that shows the level's pixel `pixel`.
    sf::Vector2f pictureAt(sf::Vector2f pixel) const;
    bool inArea(sf::Vector2f point) const { return area.contains(point); }

    // Moves the camera by `picturePixels` of the picture (the level moves the other way under a drag).
    void scrollBy(sf::Vector2f picturePixels);
    // Goes one step in or out, keeping the level's pixel under `point` where it is.
    void zoomIn(sf::Vector2f point);
    void zoomOut(sf::Vector2f point);
    void setZoom(Zoom zoom, sf::Vector2f point);
    Zoom zoom() const { return zoom_; }
    float scale() const;  // picture pixels per level pixel

    // The camera for drawing the level into a target whose picture fills `picture` (the letterboxed view).
    sf::View camera(const sf::View& picture) const;

    sf::FloatRect area;  // in the picture
    sf::Vector2i levelSize;
    sf::Vector2f topLeft;  // the level's pixel at the area's top-left corner

private:
    void keepInside();

    Zoom zoom_ = Zoom::Full;
};
