#include "screens/OptionsMenu.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/Presses.h"
#include "screens/MainMenu.h"
#include "screens/MenuText.h"
#include "settings/KeyNames.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <iterator>

namespace {

// The table, in picture pixels. The font's letters are 5 x 9 grid pixels; at size 30 one is three screen pixels.
constexpr float kLabelX = 90.f;
constexpr float kColumnX[OptionsMenu::kColumnCount] = {430.f, 610.f, 790.f};
constexpr float kColumnWidth = 164.f;  // nine letters; with the padding on both sides a cell is a column's pitch
constexpr float kFirstRowY = 90.f;     // under the picture's title
// The least that holds a frame inside a cell around its letters: seventeen rows fit between the title and the
// footer so.
constexpr float kRowHeight = 33.f;
constexpr float kHeaderGap = kRowHeight;  // the controls' column names sit in this gap above their rows
constexpr float kResetGap = 0.f;          // the two last rows follow at once: the screen has no room for air
// A cell, which the focus frame fills: its text's letters stand from 9 to 30 pixels below the text's position, so
// the cell starts a pixel below it and is a row high; cells of neighbouring rows and columns touch.
constexpr float kCellPadX = 8.f;
constexpr float kCellTop = 1.f;
constexpr float kCellHeight = kRowHeight;
constexpr float kMessageY = 676.f;
constexpr float kHintY = 706.f;  // the keys the screen takes, on two lines
constexpr float kHintLineHeight = 29.f;
// The volume bar: ten squares after the number, gold up to the level.
constexpr float kBarX = 510.f;
constexpr float kBarSquare = 16.f;
constexpr float kBarGap = 5.f;
constexpr int kBarSquares = Settings::kMaxVolume / Settings::kVolumeStep;

const sf::Color& kWhite = MenuText::kWhite;
const sf::Color& kGold = MenuText::kGold;
const sf::Color& kStone = MenuText::kStone;
const sf::Color& kClash = MenuText::kClash;
const sf::Color& kInk = MenuText::kInk;

const char* const kRowLabels[] = {"MUSIC VOLUME",  "EFFECTS VOLUME", "FULLSCREEN",   "GHOST",
                                  "SMOOTH MOTION", "GAME SPEED",     "FRAME PACING", "REWIND"};
static_assert(std::size(kRowLabels) == OptionsMenu::FirstActionRow, "a label for every row of values");
constexpr int kPacingModes = static_cast<int>(std::size(OptionsMenu::kPacingTexts));
static_assert(static_cast<int>(Settings::FramePacing::Off) == kPacingModes - 1, "a text for every frame pacing");
const char* const kColumnLabels[OptionsMenu::kColumnCount] = {"KEY", "2ND KEY", "GAMEPAD"};

// The assists page: a title, its rows, and under them what the row in focus does, in plain words.
constexpr float kAssistTitleY = 100.f;
constexpr float kFirstAssistY = 170.f;
constexpr float kAssistRowHeight = 44.f;
constexpr float kAssistValueX = 560.f;
constexpr float kAssistValueWidth = 330.f;
constexpr float kMeaningY = 440.f;
constexpr float kMeaningLineHeight = 35.f;
const char* const kAssistLabels[] = {"INVINCIBLE", "LIVES NEVER RUN OUT", "JUMP FORGIVENESS", "GAME SPEED", "BACK"};
static_assert(std::size(kAssistLabels) == OptionsMenu::kAssistRowCount, "a label for every row of the assists");
// Each on two lines, as it would be said to a friend: what changes, never how hard the game is.
const char* const kAssistMeanings[][2] = {
    {"ENEMIES AND FALLS COST NO LIFE. A FALL PUTS", "YOU BACK WHERE YOU LAST STOOD. TIME STILL RUNS."},
    {"LOSING A LIFE NEVER ENDS THE GAME:", "THE LAST LIFE STAYS."},
    {"A JUMP STILL COUNTS JUST AFTER WALKING OFF", "A LEDGE, AND JUST BEFORE LANDING."},
    {"THE WHOLE GAME RUNS SLOWER, STEP FOR STEP", "THE SAME."},
    {"", ""},
};
static_assert(std::size(kAssistMeanings) == OptionsMenu::kAssistRowCount, "words for every row of the assists");
constexpr const char* kAssistsNote = "A LEVEL FINISHED WITH ONE ON IS MARKED SO.";
constexpr int kGraceChoiceCount = static_cast<int>(std::size(OptionsMenu::kGraceChoices));

// Choosing the game speed steps up and goes round from full speed to the slowest, as the volumes do.
int speedChoiceStep(const Settings& settings) {
    return settings.gameSpeed == Settings::kFullGameSpeed
               ? -(Settings::kFullGameSpeed - Settings::kMinGameSpeed) / Settings::kGameSpeedStep
               : 1;
}

float assistRowY(int row) {
    return kFirstAssistY + static_cast<float>(row) * kAssistRowHeight;
}

// The choice at or just below the grace the settings hold (a file may name any number of steps).
int graceChoiceOf(int steps) {
    int choice = 0;
    for (int i = 0; i < kGraceChoiceCount; ++i) {
        if (OptionsMenu::kGraceChoices[i] <= steps) {
            choice = i;
        }
    }
    return choice;
}
// The footer names every key the row in focus takes, on two lines.
struct Hint {
    const char* first;
    const char* second;
};
constexpr Hint kValueHint = {"LEFT/RIGHT: CHANGE   UP/DOWN: MOVE", "ENTER/SPACE: CHANGE   ESCAPE: BACK"};
constexpr Hint kControlHint = {"LEFT/RIGHT, UP/DOWN: MOVE", "ENTER/SPACE: REBIND   ESCAPE: BACK"};
constexpr Hint kButtonHint = {"UP/DOWN: MOVE", "ENTER/SPACE: CHOOSE   ESCAPE: BACK"};
constexpr const Hint& kAssistHint = kValueHint;  // every row of the assists changes a value but Back
constexpr Hint kCaptureHint = {"ESCAPE KEEPS IT   BACKSPACE CLEARS IT", ""};

const Hint& hintFor(int row, bool capturing) {
    if (capturing) {
        return kCaptureHint;
    }
    if (row < OptionsMenu::FirstActionRow) {
        return kValueHint;
    }
    return row < OptionsMenu::kResetRow ? kControlHint : kButtonHint;
}

float rowY(int row) {
    float y = kFirstRowY + static_cast<float>(row) * kRowHeight;
    if (row >= OptionsMenu::FirstActionRow) {
        y += kHeaderGap;
    }
    if (row >= OptionsMenu::kResetRow) {
        y += kResetGap;
    }
    return y;
}

std::string actionLabel(int action) {
    return MenuText::upper(Bindings::nameOf(action));
}

sf::FloatRect cellBox(float x, float y, float width) {
    return {x - kCellPadX, y + kCellTop, width + 2.f * kCellPadX, kCellHeight};
}

}  // namespace

OptionsMenu::OptionsMenu(sf::RenderWindow* window, Input* input, Settings* settings, const sf::Font& loadedFont)
    : Level(window, input, loadedFont), settings(settings) {
    loadBackground(kBackgroundFile);
    focus.frame = FocusList::Frame::Within;
    // The places in the order of placeOf: one for each of the first eight rows, three for each action, then
    // "reset" and "back".
    const float labelWidth = kColumnX[KeyColumn] - kLabelX - 3.f * kCellPadX;
    const float valueWidth = kColumnX[ButtonColumn] + kColumnWidth - kColumnX[KeyColumn];
    for (int row = MusicRow; row < FirstActionRow; ++row) {
        focus.add(cellBox(kColumnX[KeyColumn], rowY(row), valueWidth), row);
    }
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        for (int column = 0; column < kColumnCount; ++column) {
            focus.add(cellBox(kColumnX[column], rowY(FirstActionRow + action), kColumnWidth), FirstActionRow + action);
        }
    }
    focus.add(cellBox(kLabelX, rowY(kResetRow), labelWidth + kColumnWidth), kResetRow);
    focus.add(cellBox(kLabelX, rowY(kBackRow), labelWidth), kBackRow);
    focus.add(cellBox(kColumnX[KeyColumn], rowY(kBackRow), kColumnWidth), kBackRow);

    assistFocus.frame = FocusList::Frame::Within;
    for (int row = 0; row < kAssistRowCount; ++row) {
        const float width = row == AssistsBackRow ? labelWidth : kAssistValueX + kAssistValueWidth - kLabelX;
        assistFocus.add(cellBox(kLabelX, assistRowY(row), width), row);
    }
}

sf::Vector2f OptionsMenu::assistTextAt(int row) {
    return {row == AssistsBackRow ? kLabelX : kAssistValueX, assistRowY(row)};
}

const char* OptionsMenu::assistMeaning(int row) {
    return kAssistMeanings[row][0];
}

std::string OptionsMenu::assistValue(int row) const {
    const Assists& assists = settings->assists;
    switch (row) {
    case InvincibleRow:
        return assists.invincible ? "ON" : "OFF";
    case EndlessLivesRow:
        return assists.endlessLives ? "ON" : "OFF";
    case JumpGraceRow: {
        const int steps = kGraceChoices[graceChoiceOf(assists.ledgeGraceSteps)];
        return steps == 0 ? "AS DESIGNED" : std::to_string(steps) + " STEPS";
    }
    case AssistSpeedRow:
        return std::to_string(settings->gameSpeed) + " PERCENT";
    default:
        return "";
    }
}

sf::Vector2f OptionsMenu::textAt(int row, int column) {
    if (row >= FirstActionRow && row < kResetRow) {
        return {kColumnX[column], rowY(row)};
    }
    return {row < FirstActionRow ? kColumnX[KeyColumn] : kLabelX, rowY(row)};
}

std::vector<std::string> OptionsMenu::footer() const {
    const Hint& hint = hintFor(focus.rowOf(focus.focus), capturing != -1);
    return {hint.first, hint.second};
}

int OptionsMenu::placeOf(int row, int column) {
    if (row < FirstActionRow) {
        return row;
    }
    if (row < kResetRow) {
        return FirstActionRow + (row - FirstActionRow) * kColumnCount + column;
    }
    return FirstActionRow + Bindings::kActionCount * kColumnCount + (row - kResetRow);
}

void OptionsMenu::enter(Level* from, Page first) {
    returnTo = from;
    page = first;
    assistsOnly = first == Page::Assists;
    focus.focus = placeOf(MusicRow);
    assistFocus.focus = InvincibleRow;
    capturing = -1;
    message.clear();
    focus.holdMouse(*input);
    assistFocus.holdMouse(*input);
}

void OptionsMenu::handleAssistsInput() {
    switch (assistFocus.read(*presses)) {
    case FocusList::Command::Choose:
        chooseAssist(assistFocus.rowOf(assistFocus.focus));
        break;
    case FocusList::Command::Back:
        closeAssists();
        break;
    case FocusList::Command::Less:
        adjustAssist(assistFocus.rowOf(assistFocus.focus), -1);
        break;
    case FocusList::Command::More:
        adjustAssist(assistFocus.rowOf(assistFocus.focus), 1);
        break;
    default:
        break;
    }
}

void OptionsMenu::chooseAssist(int row) {
    assistFocus.focus = row;
    if (row == AssistsBackRow) {
        closeAssists();
    } else if (row == JumpGraceRow) {
        // Steps to the next grace and goes round from the longest to as designed.
        const int choice = graceChoiceOf(settings->assists.ledgeGraceSteps);
        adjustAssist(row, choice == kGraceChoiceCount - 1 ? 1 - kGraceChoiceCount : 1);
    } else if (row == AssistSpeedRow) {
        adjust(GameSpeedRow, speedChoiceStep(*settings));
    } else {
        adjustAssist(row, 1);
    }
}

void OptionsMenu::adjustAssist(int row, int step) {
    Assists& assists = settings->assists;
    switch (row) {
    case InvincibleRow:
        assists.invincible = !assists.invincible;
        break;
    case EndlessLivesRow:
        assists.endlessLives = !assists.endlessLives;
        break;
    case JumpGraceRow: {
        const int choice = std::clamp(graceChoiceOf(assists.ledgeGraceSteps) + step, 0, kGraceChoiceCount - 1);
        assists.ledgeGraceSteps = kGraceChoices[choice];
        assists.landingGraceSteps = kGraceChoices[choice];
        break;
    }
    case AssistSpeedRow:
        adjust(GameSpeedRow, step);
        break;
    default:
        break;
    }
}

void OptionsMenu::closeAssists() {
    if (assistsOnly) {
        close();
        return;
    }
    page = Page::Options;
    focus.focus = kAssistsPlace;
    focus.holdMouse(*input);
}

void OptionsMenu::handleInput(float) {
    if (page == Page::Assists) {
        handleAssistsInput();
        return;
    }
    if (takeCapture()) {
        return;
    }
    switch (focus.read(*presses)) {
    case FocusList::Command::Choose:
        choose(focus.focus);
        break;
    case FocusList::Command::Back:
        close();
        break;
    case FocusList::Command::Less:
        adjust(focus.rowOf(focus.focus), -1);
        break;
    case FocusList::Command::More:
        adjust(focus.rowOf(focus.focus), 1);
        break;
    default:
        break;
    }
}

void OptionsMenu::update(float) {
    if (page == Page::Assists) {
        if (const int place = assistFocus.clicked(*input, window->getSize()); place != -1) {
            chooseAssist(assistFocus.rowOf(place));
        }
        return;
    }
    if (capturing != -1) {
        focus.holdMouse(*input);  // the pointer neither moves the focus nor chooses while a key is awaited
        return;
    }
    // Unlike the title's held button, a click chooses once: a held button would flip a switch at every step.
    if (const int place = focus.clicked(*input, window->getSize()); place != -1) {
        choose(place);
    }
}

bool OptionsMenu::takeCapture() {
    if (capturing == -1) {
        return false;
    }
    const int row = focus.rowOf(capturing);
    const int action = row - FirstActionRow;
    const int column = focus.columnOf(capturing);
    const int key = presses->waiting(Input::Key) ? input->pressedKey : -1;
    const int button = presses->waiting(Input::Button) ? input->pressedButton : -1;
    const bool back = presses->waiting(Input::MenuBack);
    // The presses that answer "press the new key" move and choose nothing.
    presses->takeAll();
    if (column == ButtonColumn && button != -1) {
        bind(action, column, button);  // any button, the east one too
    } else if (key == KeyCode::Escape || (back && column != ButtonColumn)) {
        // Escape keeps the old key; so does a gamepad's east button, for a player who has no keyboard at hand.
        capturing = -1;
        message = "KEPT AS IT WAS";
    } else if (key == KeyCode::Backspace) {
        bind(action, column, KeyNames::kNone);
    } else if (column != ButtonColumn && key != -1) {
        bind(action, column, key);
    }
    return true;
}

void OptionsMenu::bind(int action, int column, int code) {
    Bindings& bindings = settings->bindings;
    Bindings::Binding& binding = bindings.actions[action];
    int clash = -1;
    std::string name;
    if (column == ButtonColumn) {
        binding.button = code;
        clash = bindings.buttonClash(action, code);
        name = MenuText::upper(KeyNames::buttonName(code));
    } else {
        binding.keys[column] = code;
        clash = bindings.keyClash(action, code);
        name = MenuText::upper(KeyNames::keyName(code));
    }
    capturing = -1;
    if (clash != -1) {
        message = "CLASH: " + name + " ALSO DOES " + actionLabel(clash);
    } else {
        message = actionLabel(action) + ": " + (code == KeyNames::kNone ? std::string("NONE") : name);
    }
}

void OptionsMenu::choose(int place) {
    const int row = focus.rowOf(place);
    focus.focus = place;
    if (place == kAssistsPlace) {
        page = Page::Assists;
        assistFocus.focus = InvincibleRow;
        assistFocus.holdMouse(*input);
        message.clear();
        return;
    }
    if (row == MusicRow || row == EffectsRow) {
        // Choosing steps up and goes round from the top, for a pad or a mouse without Left and Right.
        int& volume = row == MusicRow ? settings->musicVolume : settings->effectsVolume;
        adjust(row, volume == Settings::kMaxVolume ? -Settings::kMaxVolume / Settings::kVolumeStep : 1);
    } else if (row == FullscreenRow || row == GhostRow || row == SmoothMotionRow || row == RewindRow) {
        adjust(row, 1);
    } else if (row == GameSpeedRow) {
        adjust(row, speedChoiceStep(*settings));
    } else if (row == FramePacingRow) {
        // Steps to the next mode and goes round from the last to the first.
        adjust(row, settings->framePacing == Settings::FramePacing::Off ? 1 - kPacingModes : 1);
    } else if (row < kResetRow) {
        capturing = place;
        const bool wantsKey = focus.columnOf(place) != ButtonColumn;
        message =
            std::string("PRESS THE NEW ") + (wantsKey ? "KEY" : "BUTTON") + " FOR " + actionLabel(row - FirstActionRow);
    } else if (row == kResetRow) {
        settings->bindings = Bindings::defaults();
        message = "CONTROLS RESET TO THE DEFAULTS";
    } else {
        close();
    }
}

void OptionsMenu::adjust(int row, int step) {
    switch (row) {
    case MusicRow:
        settings->musicVolume =
            std::clamp(settings->musicVolume + step * Settings::kVolumeStep, 0, Settings::kMaxVolume);
        AudioManager::setMusicVolume(settings->musicVolume);
        break;
    case EffectsRow:
        settings->effectsVolume =
            std::clamp(settings->effectsVolume + step * Settings::kVolumeStep, 0, Settings::kMaxVolume);
        AudioManager::setEffectsVolume(settings->effectsVolume);
        AudioManager::playSoundbyName(kSampleEffect);
        break;
    case FullscreenRow:
        if (isFullscreen && setFullscreen) {
            setFullscreen(!isFullscreen());
            settings->fullscreen = isFullscreen();
        }
        break;
    case GhostRow:
        settings->ghost = !settings->ghost;
        break;
    case SmoothMotionRow:
        settings->smoothMotion = !settings->smoothMotion;
        break;
    case RewindRow:
        settings->rewind = !settings->rewind;
        break;
    case GameSpeedRow:
        settings->gameSpeed = std::clamp(settings->gameSpeed + step * Settings::kGameSpeedStep, Settings::kMinGameSpeed,
                                         Settings::kFullGameSpeed);
        break;
    case FramePacingRow:
        // The game tells the window at its next frame.
        settings->framePacing = static_cast<Settings::FramePacing>(
            std::clamp(static_cast<int>(settings->framePacing) + step, 0, kPacingModes - 1));
        break;
    default:
        break;  // Left and Right on the other rows move between places
    }
}

void OptionsMenu::close() {
    capturing = -1;
    message.clear();
    if (save) {
        save();
    }
    if (returnTo != nullptr) {
        // Escape closes the options and is the pause key too: that press is for this step alone, so the game below,
        // from the next step on, does not unpause with it.
        currentLevel = returnTo;
        return;
    }
    currentLevel = mainMenu;
}

std::string OptionsMenu::cellText(int action, int column) const {
    const Bindings::Binding& binding = settings->bindings.actions[action];
    const int code = column == ButtonColumn ? binding.button : binding.keys[column];
    if (code == KeyNames::kNone) {
        return "-";
    }
    return MenuText::upper(column == ButtonColumn ? KeyNames::buttonName(code) : KeyNames::keyName(code));
}

bool OptionsMenu::cellClashes(int action, int column) const {
    const Bindings& bindings = settings->bindings;
    const Bindings::Binding& binding = bindings.actions[action];
    if (column == ButtonColumn) {
        return bindings.buttonClash(action, binding.button) != -1;
    }
    return bindings.keyClash(action, binding.keys[column]) != -1;
}

void OptionsMenu::drawText(const std::string& text, float x, float y, const sf::Color& colour) {
    MenuText::draw(*window, font, text, x, y, colour);
}

void OptionsMenu::renderAssists() {
    window->draw(background);
    drawText("ASSISTS", kLabelX, kAssistTitleY, kStone);
    for (int row = 0; row < kAssistRowCount; ++row) {
        drawText(kAssistLabels[row], kLabelX, assistRowY(row), kWhite);
        if (row != AssistsBackRow) {
            drawText(assistValue(row), kAssistValueX, assistRowY(row), kGold);
        }
    }
    const int row = assistFocus.rowOf(assistFocus.focus);
    drawText(kAssistMeanings[row][0], kLabelX, kMeaningY, kGold);
    drawText(kAssistMeanings[row][1], kLabelX, kMeaningY + kMeaningLineHeight, kGold);
    drawText(kAssistsNote, kLabelX, kMessageY, kStone);
    drawText(kAssistHint.first, kLabelX, kHintY, kStone);
    drawText(kAssistHint.second, kLabelX, kHintY + kHintLineHeight, kStone);
    assistFocus.draw(*window);
}

void OptionsMenu::render() {
    if (page == Page::Assists) {
        renderAssists();
        return;
    }
    window->draw(background);
    const bool fullscreenNow = isFullscreen ? isFullscreen() : settings->fullscreen;
    for (int row = MusicRow; row < FirstActionRow; ++row) {
        drawText(kRowLabels[row], kLabelX, rowY(row), kWhite);
    }
    const int volumes[] = {settings->musicVolume, settings->effectsVolume};
    for (int row = MusicRow; row <= EffectsRow; ++row) {
        drawText(std::to_string(volumes[row]), kColumnX[KeyColumn], rowY(row), kGold);
        for (int square = 0; square < kBarSquares; ++square) {
            sf::RectangleShape box({kBarSquare, kBarSquare});
            box.setPosition(kBarX + static_cast<float>(square) * (kBarSquare + kBarGap),
                            rowY(row) + kCellTop + (kCellHeight - kBarSquare) / 2.f);
            const bool lit = square < volumes[row] / Settings::kVolumeStep;
            box.setFillColor(lit ? kGold : kInk);
            box.setOutlineColor(kInk);
            box.setOutlineThickness(2.f);
            window->draw(box);
        }
    }
    drawText(fullscreenNow ? "ON" : "OFF", kColumnX[KeyColumn], rowY(FullscreenRow), kGold);
    drawText(settings->ghost ? "ON" : "OFF", kColumnX[KeyColumn], rowY(GhostRow), kGold);
    drawText(settings->smoothMotion ? "ON" : "OFF", kColumnX[KeyColumn], rowY(SmoothMotionRow), kGold);
    drawText(std::to_string(settings->gameSpeed) + " PERCENT", kColumnX[KeyColumn], rowY(GameSpeedRow), kGold);
    drawText(kPacingTexts[static_cast<int>(settings->framePacing)], kColumnX[KeyColumn], rowY(FramePacingRow), kGold);
    drawText(settings->rewind ? "ON" : "OFF", kColumnX[KeyColumn], rowY(RewindRow), kGold);

    for (int column = 0; column < kColumnCount; ++column) {
        // In the middle of the gap: its letters stand from 9 to 30 pixels below the text's position, as a cell's.
        drawText(kColumnLabels[column], kColumnX[column], rowY(FirstActionRow) - kHeaderGap + kCellTop, kStone);
    }
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        const float y = rowY(FirstActionRow + action);
        drawText(actionLabel(action), kLabelX, y, settings->bindings.clashes(action) ? kClash : kWhite);
        for (int column = 0; column < kColumnCount; ++column) {
            const bool waiting = capturing == placeOf(FirstActionRow + action, column);
            const sf::Color colour = cellClashes(action, column) ? kClash : kGold;
            drawText(waiting ? "..." : cellText(action, column), kColumnX[column], y, colour);
        }
    }
    drawText("RESET CONTROLS TO DEFAULTS", kLabelX, rowY(kResetRow), kWhite);
    drawText("BACK", kLabelX, rowY(kBackRow), kWhite);
    drawText("ASSISTS", kColumnX[KeyColumn], rowY(kBackRow), kWhite);
    const bool clash = message.rfind("CLASH", 0) == 0;
    drawText(message, kLabelX, kMessageY, clash ? kClash : kGold);
    const Hint& hint = hintFor(focus.rowOf(focus.focus), capturing != -1);
    drawText(hint.first, kLabelX, kHintY, kStone);
    drawText(hint.second, kLabelX, kHintY + kHintLineHeight, kStone);
    focus.draw(*window);
}
