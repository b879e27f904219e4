#include "editor/EditorView.h"

#include "core/ViewGeometry.h"

#include <algorithm>

namespace {

constexpr float kFullScale = 1.f;
constexpr float kHalfScale = 0.5f;

}  // namespace

EditorView::EditorView(sf::FloatRect area, sf::Vector2i levelSize) : area(area), levelSize(levelSize) {
    // The ground lies at the foot of a level: the camera starts there, at the level's left edge.
    topLeft = {0.f, static_cast<float>(levelSize.y)};
    keepInside();
}

float EditorView::scale() const {
    switch (zoom_) {
    case Zoom::Half:
        return kHalfScale;
    case Zoom::Whole:
        // A level narrower than the area is shown whole at half size already; never larger than that.
        return levelSize.x > 0 ? std::min(kHalfScale, area.width / static_cast<float>(levelSize.x)) : kHalfScale;
    case Zoom::Full:
    default:
        return kFullScale;
    }
}

sf::Vector2f EditorView::levelAt(sf::Vector2f point) const {
    const float s = scale();
    return {topLeft.x + (point.x - area.left) / s, topLeft.y + (point.y - area.top) / s};
}

sf::Vector2f EditorView::pictureAt(sf::Vector2f pixel) const {
    const float s = scale();
    return {area.left + (pixel.x - topLeft.x) * s, area.top + (pixel.y - topLeft.y) * s};
}

void EditorView::scrollBy(sf::Vector2f picturePixels) {
    topLeft += picturePixels / scale();
    keepInside();
}

void EditorView::zoomIn(sf::Vector2f point) {
    if (zoom_ != Zoom::Full) {
        setZoom(zoom_ == Zoom::Whole ? Zoom::Half : Zoom::Full, point);
    }
}

void EditorView::zoomOut(sf::Vector2f point) {
    if (zoom_ != Zoom::Whole) {
        setZoom(zoom_ == Zoom::Full ? Zoom::Half : Zoom::Whole, point);
    }
}

void EditorView::setZoom(Zoom zoom, sf::Vector2f point) {
    const sf::Vector2f held = levelAt(point);
    zoom_ = zoom;
    const float s = scale();
    topLeft = {held.x - (point.x - area.left) / s, held.y - (point.y - area.top) / s};
    keepInside();
}

sf::View EditorView::camera(const sf::View& picture) const {
    const float s = scale();
    sf::View view(sf::FloatRect(topLeft.x, topLeft.y, area.width / s, area.height / s));
    // The area's share of the picture, inside the part of the target the picture fills.
    const sf::FloatRect whole = picture.getViewport();
    view.setViewport({whole.left + whole.width * area.left / ViewGeometry::kViewWidth,
                      whole.top + whole.height * area.top / ViewGeometry::kViewHeight,
                      whole.width * area.width / ViewGeometry::kViewWidth,
                      whole.height * area.height / ViewGeometry::kViewHeight});
    return view;
}

void EditorView::keepInside() {
    const float s = scale();
    const float maxX = std::max(0.f, static_cast<float>(levelSize.x) - area.width / s);
    const float maxY = static_cast<float>(levelSize.y) - area.height / s;
    topLeft.x = std::clamp(topLeft.x, 0.f, maxX);
    // A level lower than the area stands on the area's foot, above the status line, as its ground does in the game.
    topLeft.y = maxY < 0.f ? maxY : std::clamp(topLeft.y, 0.f, maxY);
}
