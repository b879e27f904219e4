/*
 * Lays out the level's name ahead of time, sets the lives count on the way in and leads on to the
 * main game. The background already carries one level name, so another is drawn on a black cover
 * over it.
 */
#include "screens/Lives.h"

#include "core/Globals.h"
#include "core/ViewGeometry.h"
#include "screens/GameFont.h"
#include "screens/MainGame.h"
#include "screens/TextFormat.h"

Lives::Lives(sf::RenderWindow* window, Input* input)
    : TimedScreen(window, input, "Assets/Sprites/Levels/Lives/background.png", kWaitSeconds) {}

namespace {

// Where the picture writes "WORLD 1-1", on the whole window: its letters are 8 pixels to a dot of the picture.
const sf::FloatRect kPictureName = {240.f, 200.f, 544.f, 80.f};
// Four pixels above the middle of the cover, which spans 200 to 280.
constexpr float kNameCentreY = 236.f;
constexpr unsigned kNameCharacterSize = GameFont::kLargeSize;

}  // namespace

void Lives::showLevel(const std::string& name) {
    levelName = name;
    nameCover.setPosition(kPictureName.left, kPictureName.top);
    nameCover.setSize({kPictureName.width, kPictureName.height});
    nameCover.setFillColor(sf::Color::Black);
    nameText.setFont(font);
    nameText.setCharacterSize(kNameCharacterSize);
    nameText.setFillColor(sf::Color::White);
    nameText.setString("WORLD " + name);
    // Measured after font, size and string are set; the bounds need not start at zero, so left and
    // top count towards the centre.
    const sf::FloatRect bounds = nameText.getLocalBounds();
    nameText.setOrigin(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
    nameText.setPosition(ViewGeometry::kHalfViewWidth, kNameCentreY);
}

void Lives::render() {
    TimedScreen::render();
    // Also holds until showLevel first runs, so an unprepared cover is not drawn.
    if (levelName != kNameInPicture) {
        window->draw(nameCover);
        window->draw(nameText);
    }
    window->draw(countText);
}

Level* Lives::readyFor(const Pemble& hero) {
    TextFormat::setLivesText(hero);
    return lives;
}

Level* Lives::next() {
    return mainGame;
}
