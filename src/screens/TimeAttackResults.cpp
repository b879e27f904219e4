/*
 * Shows a finished time attack run and takes the choice that follows it. The caller hands the
 * run's steps and the earlier best to show, which also resets the focus; render then turns them
 * into text at each draw. The verdict is not stored here but read from mainGame->run each time, so
 * that run must stay as it ended while this screen is up. Keys and gamepad arrive through
 * handleInput, the mouse through update, and both end in choose.
 */
#include "screens/TimeAttackResults.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "core/Presses.h"
#include "core/ViewGeometry.h"
#include "screens/MainGame.h"
#include "screens/MenuText.h"
#include "screens/TextFormat.h"

#include <SFML/Graphics/Text.hpp>

#include <cmath>
#include <string>

namespace {

constexpr float kLabelX = 300.f;
constexpr float kValueX = 560.f;
constexpr float kTimeY = 250.f;
constexpr float kBestY = 310.f;
constexpr float kGapY = 370.f;
constexpr float kNewBestY = 440.f;
constexpr float kButtonX = 400.f;
// Indexed by Button, as kButtonLabels is: the order here must follow the enum's.
constexpr float kButtonY[] = {540.f, 600.f};
constexpr float kButtonWidth = 224.f;
constexpr float kButtonHeight = 40.f;
constexpr float kButtonTextDrop = 4.f;  // the text's top sits this far below the frame's
constexpr const char* kButtonLabels[] = {"TRY AGAIN", "MENU"};
constexpr const char* kHint = "ENTER: CHOOSE   R: TRY AGAIN   ESCAPE: MENU";
constexpr float kHintY = 705.f;

const sf::Color& kWhite = MenuText::kWhite;
const sf::Color& kGold = MenuText::kGold;

}  // namespace

TimeAttackResults::TimeAttackResults(sf::RenderWindow* window, Input* input, const sf::Font& loadedFont)
    : Level(window, input, loadedFont) {
    loadBackground(kBackgroundFile);
    // Each place is numbered by its Button value, so what the focus list gives back goes to choose
    // as it is.
    for (int button = TryAgain; button <= Menu; ++button) {
        focus.add({kButtonX, kButtonY[button], kButtonWidth, kButtonHeight}, button);
    }
}

void TimeAttackResults::show(std::uint64_t steps, std::optional<std::uint64_t> before) {
    runSteps = steps;
    bestBefore = before;
    focus.focus = TryAgain;
    focus.holdMouse(*input);
}

void TimeAttackResults::handleInput(float) {
    // The restart action tries again from here too, so a player can keep a thumb on it.
    if (presses->take(Input::Restart)) {
        choose(TryAgain);
        // Leaves before the focus list is read, so that one step cannot choose twice.
        return;
    }
    switch (focus.read(*presses)) {
    case FocusList::Command::Choose:
        choose(focus.focus);
        break;
    case FocusList::Command::Back:
        choose(Menu);
        break;
    default:
        break;
    }
}

void TimeAttackResults::update(float) {
    // Trying again has already made mainGame the current level; without this a click in the same
    // step would start a second attempt.
    if (currentLevel != this) {
        return;  // chosen in this step's input
    }
    if (const int place = focus.clicked(*input, window->getSize()); place != -1) {
        choose(place);
    }
}

void TimeAttackResults::choose(int button) {
    if (button == TryAgain) {
        mainGame->startAttempt();
        currentLevel = mainGame;
    } else {
        mainGame->endTimeAttack();
    }
}

std::string TimeAttackResults::verdict() {
    // Speed is tested before assists, so a run that was both slowed and assisted shows only its
    // speed.
    if (!mainGame->run.atFullSpeed()) {
        // In words, not by a colour alone: a run played slower is never kept as a best.
        return "AT " + std::to_string(mainGame->run.slowestSpeed) + " PERCENT SPEED: NOT A BEST";
    }
    if (mainGame->run.assisted) {
        return "WITH ASSISTS ON: NOT A BEST";
    }
    return mainGame->run.keptAsBest ? "NEW BEST" : "";
}

void TimeAttackResults::drawText(const std::string& text, float x, float y, const sf::Color& colour) {
    MenuText::draw(*window, font, text, x, y, colour);
}

void TimeAttackResults::render() {
    window->draw(background);
    drawText("TIME", kLabelX, kTimeY, kWhite);
    drawText(TextFormat::runTimeText(runSteps), kValueX, kTimeY, kGold);
    drawText("BEST", kLabelX, kBestY, kWhite);
    // The best before this run: a first run has nothing to race against.
    drawText(bestBefore ? TextFormat::runTimeText(*bestBefore) : "-", kValueX, kBestY, kGold);
    if (bestBefore) {
        // Made signed before subtracting, as an unsigned difference would wrap for a faster run:
        // 14400 steps against 14640 gives -240, shown as "-1.000" at 240 steps a second.
        const std::int64_t gap = static_cast<std::int64_t>(runSteps) - static_cast<std::int64_t>(*bestBefore);
        drawText("DIFFERENCE", kLabelX, kGapY, kWhite);
        drawText(TextFormat::gapText(gap), kValueX, kGapY, gap < 0 ? MenuText::kAhead : MenuText::kBehind);
    }
    drawText(verdict(), kLabelX, kNewBestY, mainGame->run.keptAsBest ? kGold : kWhite);
    for (int button = TryAgain; button <= Menu; ++button) {
        drawText(kButtonLabels[button], kButtonX + 16.f, kButtonY[button] + kButtonTextDrop, kWhite);
    }
    focus.draw(*window);
    sf::Text hint(kHint, font, MenuText::kSize);
    // Centred by the measured width, then rounded to a whole pixel so that the letters are not
    // blurred.
    hint.setPosition(std::round((ViewGeometry::kViewWidth - hint.getLocalBounds().width) / 2.f), kHintY);
    hint.setFillColor(MenuText::kStone);
    window->draw(hint);
}
