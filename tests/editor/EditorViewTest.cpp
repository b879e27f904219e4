// The editor's camera: the three zoom steps keep the level's pixel under the pointer where it was, and the camera
// never shows past the level's edges.

#include "editor/EditorView.h"

#include <gtest/gtest.h>

namespace {

const sf::FloatRect kArea(0.f, 0.f, 1024.f, 676.f);
const sf::Vector2i kLevel(11637, 768);

TEST(EditorViewTest, ZoomingKeepsThePixelUnderThePointer) {
    EditorView view(kArea, kLevel);
    view.scrollBy({3000.f, 0.f});
    const sf::Vector2f pointer(400.f, 300.f);
    const sf::Vector2f held = view.levelAt(pointer);
    view.zoomOut(pointer);
    EXPECT_EQ(view.zoom(), EditorView::Zoom::Half);
    EXPECT_FLOAT_EQ(view.levelAt(pointer).x, held.x);
    view.zoomIn(pointer);
    EXPECT_EQ(view.zoom(), EditorView::Zoom::Full);
    EXPECT_FLOAT_EQ(view.levelAt(pointer).x, held.x);
    view.zoomIn(pointer);  // no step past 1:1
    EXPECT_EQ(view.zoom(), EditorView::Zoom::Full);
}

TEST(EditorViewTest, TheWidestStepShowsTheWholeWidthAndTheCameraStaysInside) {
    EditorView view(kArea, kLevel);
    EXPECT_FLOAT_EQ(view.topLeft.y, 768.f - 676.f);  // it opens on the level's foot
    view.scrollBy({-500.f, 500.f});
    EXPECT_FLOAT_EQ(view.topLeft.x, 0.f);
    EXPECT_FLOAT_EQ(view.topLeft.y, 768.f - 676.f);
    view.setZoom(EditorView::Zoom::Whole, {512.f, 300.f});
    EXPECT_FLOAT_EQ(view.levelAt({0.f, 0.f}).x, 0.f);
    EXPECT_NEAR(view.levelAt({1024.f, 0.f}).x, 11637.f, 0.01f);
    view.scrollBy({5000.f, 0.f});
    EXPECT_FLOAT_EQ(view.topLeft.x, 0.f);
    // A level narrower than the area is shown at half size, not stretched.
    EditorView narrow(kArea, {1500, 768});
    narrow.setZoom(EditorView::Zoom::Whole, {0.f, 0.f});
    EXPECT_FLOAT_EQ(narrow.scale(), 0.5f);
    // Lower than the area, it stands on the area's foot.
    EXPECT_FLOAT_EQ(narrow.pictureAt({0.f, 768.f}).y, 676.f);
}

}  // namespace
