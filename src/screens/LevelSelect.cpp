#include "screens/LevelSelect.h"

#include "core/GameMemory.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/Presses.h"
#include "core/TextReader.h"
#include "core/ViewGeometry.h"
#include "replay/Replay.h"
#include "screens/MainMenu.h"
#include "screens/MenuText.h"
#include "screens/TextFormat.h"
#include "timeattack/PersonalBests.h"
#include "world/LevelInfo.h"
#include "world/MyLevels.h"
#include "world/Progress.h"
#include "world/ProofMarks.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

static_assert(LevelSelect::kGetWorldsKey == sf::Keyboard::G, "GET WORLDS is on the G key");

namespace {

// The font's letters advance 18 picture pixels at the menus' size: the widths below are counted in letters.
constexpr float kLetterWidth = 18.f;
constexpr float kScreenWidth = ViewGeometry::kViewWidth;
constexpr float kScreenHeight = ViewGeometry::kViewHeight;

// The world's name and its arrows.
constexpr float kTitleY = 24.f;
constexpr float kArrowSize = 40.f;
constexpr float kArrowY = 22.f;
constexpr float kPreviousArrowX = 150.f;
constexpr float kNextArrowX = 834.f;
constexpr std::size_t kTitleLetters = 34;  // the name stays clear of the arrows

// The list: a row per level, its picture on the left, three lines of text beside it.
constexpr float kListX = 40.f;
constexpr float kListTop = 84.f;
constexpr float kRowWidth = 944.f;
constexpr float kRowHeight = 128.f;  // the picture and the focus frame's two lines above and below it
constexpr float kRowPitch = 132.f;
constexpr float kPictureLeft = 8.f;  // within the row, clear of the focus frame
constexpr float kPictureTop = 4.f;
constexpr float kTextLeft = kPictureLeft + LevelThumbnail::kWidth + 24.f;
constexpr float kNameTop = 10.f;
constexpr float kStatusTop = 48.f;
constexpr float kBestTop = 86.f;
constexpr float kMarkWidth = 34.f;                 // the tick or the lock before the status's words
constexpr float kProofLeft = 17.f * kLetterWidth;  // the proof's mark, right of the best time
constexpr std::size_t kRowLetters = 40;
// The marks of a list that goes on above or below its view, beside its right edge.
constexpr float kMoreX = 996.f;
constexpr float kMoreSize = 16.f;

// The footer: what the level in focus needs on two lines, the keys on the third, and the back button.
constexpr float kFooterX = 40.f;
constexpr float kDetailY = 620.f;
constexpr float kLineHeight = 34.f;
constexpr float kHintY = 690.f;
constexpr std::size_t kFooterLetters = 52;
constexpr float kBackY = 726.f;
constexpr float kBackWidth = 4.f * kLetterWidth + 16.f;
// GET WORLDS at the right end of the back button's line, with its key as the hint line names keys.
const char* const kGetWorldsLabel = "G: GET WORLDS";
constexpr float kGetWorldsWidth = 13.f * kLetterWidth + 16.f;
constexpr float kGetWorldsX = 984.f - 13.f * kLetterWidth;
constexpr float kCellPadX = 8.f;
constexpr float kCellHeight = 34.f;
const char* const kHint = "UP/DOWN: LEVEL  LEFT/RIGHT: WORLD  ENTER: CHOOSE";
// Beside BACK: the shown world made into a world file to give away (X, or the gamepad's north button).
const char* const kExportLabel = "X: EXPORT TO A FILE";
constexpr float kExportX = 200.f;
constexpr float kExportWidth = 19.f * kLetterWidth + 16.f;

// The panel over the list that asks how to play the chosen level.
constexpr float kPanelX = 292.f;
constexpr float kPanelY = 250.f;
constexpr float kPanelWidth = 440.f;
constexpr float kPanelHeight = 230.f;
constexpr float kPanelBorder = 4.f;
constexpr float kPanelTextX = kPanelX + 40.f;
constexpr float kPanelTitleY = kPanelY + 22.f;
constexpr float kPanelFirstButtonY = kPanelY + 76.f;
constexpr float kPanelButtonWidth = 360.f;
constexpr float kPanelButtonPitch = 44.f;
constexpr std::size_t kPanelLetters = 20;
const char* const kPanelLabels[] = {"PLAY", "TIME ATTACK", "BACK", "EDIT"};
// The own world's panel from the top: EDIT goes above BACK.
const int kOwnPanelOrder[] = {LevelSelect::PlayButton, LevelSelect::TimeAttackButton, LevelSelect::EditButton,
                              LevelSelect::PanelBackButton};
constexpr int kOwnPanelButtons = 4;
const char* const kNewLevelLabel = "NEW LEVEL";
const char* const kProvenWords = "PROVEN";
const char* const kNotProvenWords = "NOT PROVEN";
const sf::Color kDim(0x1a, 0x14, 0x23, 160);  // the ink, see-through: the list behind the panel

// The marks drawn in shapes, for the font has no tick, lock or arrow.
constexpr float kStroke = 5.f;
constexpr float kLockWidth = 22.f;
constexpr float kLockBodyHeight = 16.f;
constexpr float kLockShackle = 12.f;
const sf::Color kLockedShade(120, 120, 140);  // a locked level's picture, greyed

const sf::Color& kWhite = MenuText::kWhite;
const sf::Color& kGold = MenuText::kGold;
const sf::Color& kStone = MenuText::kStone;
const sf::Color& kInk = MenuText::kInk;

// A box no pointer reaches: the places of the rows scrolled out of view.
const sf::FloatRect kOutOfView(-10000.f, -10000.f, 0.f, 0.f);

void drawTriangle(sf::RenderTarget& target, sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, const sf::Color& colour) {
    sf::ConvexShape shape(3);
    shape.setPoint(0, a);
    shape.setPoint(1, b);
    shape.setPoint(2, c);
    shape.setFillColor(colour);
    shape.setOutlineColor(kInk);
    shape.setOutlineThickness(2.f);
    target.draw(shape);
}

void drawStroke(sf::RenderTarget& target, sf::Vector2f from, float length, float degrees, const sf::Color& colour) {
    sf::RectangleShape stroke({length, kStroke});
    stroke.setOrigin(0.f, kStroke / 2.f);
    stroke.setPosition(from);
    stroke.setRotation(degrees);
    stroke.setFillColor(colour);
    target.draw(stroke);
}

// A tick whose lower corner is at `corner`.
void drawTick(sf::RenderTarget& target, sf::Vector2f corner) {
    constexpr float kShort = 12.f;
    constexpr float kLong = 26.f;
    drawStroke(target, corner, kShort, 225.f, MenuText::kAhead);
    drawStroke(target, corner, kLong, 305.f, MenuText::kAhead);
}

// A warning sign: a triangle standing on its base with an exclamation mark, its top-left corner at `at`.
void drawWarning(sf::RenderTarget& target, sf::Vector2f at, const sf::Color& colour) {
    constexpr float kSide = 26.f;
    sf::ConvexShape sign(3);
    sign.setPoint(0, {at.x + kSide / 2.f, at.y});
    sign.setPoint(1, {at.x + kSide, at.y + kSide});
    sign.setPoint(2, {at.x, at.y + kSide});
    sign.setFillColor(colour);
    sign.setOutlineColor(kInk);
    sign.setOutlineThickness(2.f);
    target.draw(sign);
    sf::RectangleShape bar({4.f, 10.f});
    bar.setPosition(at.x + kSide / 2.f - 2.f, at.y + 8.f);
    bar.setFillColor(kInk);
    target.draw(bar);
    sf::RectangleShape dot({4.f, 4.f});
    dot.setPosition(at.x + kSide / 2.f - 2.f, at.y + 20.f);
    dot.setFillColor(kInk);
    target.draw(dot);
}

// A padlock with its top-left corner at `at`.
void drawLock(sf::RenderTarget& target, sf::Vector2f at, const sf::Color& colour) {
    sf::RectangleShape shackle({kLockWidth - 2.f * kStroke, kLockShackle});
    shackle.setPosition(at.x + kStroke, at.y + kStroke);
    shackle.setFillColor(sf::Color::Transparent);
    shackle.setOutlineColor(colour);
    shackle.setOutlineThickness(kStroke);
    target.draw(shackle);
    sf::RectangleShape body({kLockWidth, kLockBodyHeight});
    body.setPosition(at.x, at.y + kLockShackle);
    body.setFillColor(colour);
    body.setOutlineColor(kInk);
    body.setOutlineThickness(2.f);
    target.draw(body);
}

std::optional<std::uint64_t> readBest(const std::string& folder, const std::string& hash) {
    const std::string path = PersonalBests(folder, hash).path();
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    // Shown as the file has it: the run is proved when the time attack loads it, not here.
    std::string error;
    const std::optional<BestRun> best = PersonalBests::read(in, error);
    if (!best) {
        return std::nullopt;
    }
    return best->runSteps;
}

// A line for the font, which has capitals only and no double quote: the reasons quote file names with one.
std::string shownText(const std::string& text) {
    std::string shown = MenuText::upper(text);
    std::replace(shown.begin(), shown.end(), '"', '\'');
    return shown;
}

// `text` on at most two lines of `letters`, broken at spaces, the second cut when it is still too long.
std::vector<std::string> wrapped(const std::string& text, std::size_t letters) {
    if (text.size() <= letters) {
        return {text};
    }
    std::size_t breakAt = text.rfind(' ', letters);
    if (breakAt == std::string::npos || breakAt == 0) {
        breakAt = letters;
    }
    const std::string rest = text.substr(breakAt + (text[breakAt] == ' ' ? 1 : 0));
    return {text.substr(0, breakAt), LevelSelect::fitted(rest, letters)};
}

}  // namespace

LevelSelect::LevelSelect(sf::RenderWindow* window, Input* input, const sf::Font& loadedFont, std::vector<World> worlds,
                         Progress* progress, std::string dataFolder)
    : Level(window, input, loadedFont),
      worlds(std::move(worlds)),
      progress(progress),
      dataFolder(std::move(dataFolder)),
      views(this->worlds.size()) {
    ownWorld = this->worlds.size();
    const std::string ownFolder = MyLevels::folder(this->dataFolder);
    for (std::size_t i = 0; i < this->worlds.size() && !ownFolder.empty(); ++i) {
        if (this->worlds[i].folder == ownFolder) {
            ownWorld = i;
        }
    }
    loadBackground(kBackgroundFile);
    focus.frame = FocusList::Frame::Within;
    panel.frame = FocusList::Frame::Within;
    for (int place = PreviousWorldArrow; place <= GetWorldsPlace; ++place) {
        pointer.add(pointerBox(place), place);
    }
    for (int button = PlayButton; button <= PanelBackButton; ++button) {
        panel.add(panelButtonBox(button), button);
    }
}

sf::FloatRect LevelSelect::rowBox(int visibleRow) {
    return {kListX, kListTop + static_cast<float>(visibleRow) * kRowPitch, kRowWidth, kRowHeight};
}

sf::FloatRect LevelSelect::pointerBox(int place) {
    switch (place) {
    case PreviousWorldArrow:
        return {kPreviousArrowX, kArrowY, kArrowSize, kArrowSize};
    case NextWorldArrow:
        return {kNextArrowX, kArrowY, kArrowSize, kArrowSize};
    case GetWorldsPlace:
        return {kGetWorldsX - kCellPadX, kBackY + 1.f, kGetWorldsWidth, kCellHeight};
    case ExportPlace:
        return {kExportX - kCellPadX, kBackY + 1.f, kExportWidth, kCellHeight};
    default:
        return {kFooterX - kCellPadX, kBackY + 1.f, kBackWidth, kCellHeight};
    }
}

sf::FloatRect LevelSelect::panelButtonBox(int button, bool withEdit) {
    int slot = button;
    if (withEdit) {
        slot = static_cast<int>(std::find(std::begin(kOwnPanelOrder), std::end(kOwnPanelOrder), button) -
                                std::begin(kOwnPanelOrder));
    }
    const float y = kPanelFirstButtonY + static_cast<float>(slot) * kPanelButtonPitch;
    return {kPanelTextX - kCellPadX, y + 1.f, kPanelButtonWidth, kCellHeight};
}

std::string LevelSelect::fitted(const std::string& text, std::size_t letters) {
    static const std::string kCut = "...";
    if (text.size() <= letters) {
        return text;
    }
    return letters <= kCut.size() ? text.substr(0, letters) : text.substr(0, letters - kCut.size()) + kCut;
}

const char* LevelSelect::finishedText(const Shown& shown) {
    return shown.assisted ? "FINISHED WITH ASSISTS" : "FINISHED";
}

std::vector<LevelSelect::Access> LevelSelect::access(const World& world, const std::vector<bool>& finished) {
    std::vector<Access> result;
    // The playable level before the one looked at: unplayable ones in between neither open nor lock anything.
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < world.levels.size(); ++i) {
        if (!world.levels[i].playable()) {
            result.push_back(Access::Unplayable);
            continue;
        }
        const bool open = !previous || (*previous < finished.size() && finished[*previous]);
        result.push_back(open ? Access::Open : Access::Locked);
        previous = i;
    }
    return result;
}

void LevelSelect::enter() {
    asking = false;
    chosen.reset();
    showWorld();
    focus.holdMouse(*input);
    pointer.holdMouse(*input);
}

void LevelSelect::readWorld(std::size_t index) {
    WorldView& view = views[index];
    World& shown = worlds[index];
    if (!view.read) {
        view.levels.assign(shown.levels.size(), Shown());
        view.pictures.assign(shown.levels.size(), LevelThumbnail());
        for (std::size_t i = 0; i < shown.levels.size(); ++i) {
            World::Entry& level = shown.levels[i];
            // A level that cannot be played is not read at all, not even for its hash: it may be a link to any
            // file of the player's.
            if (level.file.empty() || !level.playable()) {
                continue;
            }
            view.levels[i].hash = Replay::hashFile(level.file);
            // A level's own name, and a source that cannot be read, are known once its text is looked at: here,
            // when its world is first shown, not at start-up.
            LevelInfo info;
            std::string reason;
            if (LevelInfo::peek(level.file, info, reason)) {
                level.name = info.name;
            } else {
                level.problem = reason;
                std::cerr << "World " << TextReader::quoted(shown.name) << ": " << reason << std::endl;
            }
        }
        // A world installed from a world file has its marks file; a damaged one proves nothing, and says why.
        const ProofMarks marks = ProofMarks::read(shown.folder);
        if (marks.found) {
            if (!marks.problem.empty()) {
                std::cerr << "World " << TextReader::quoted(shown.name) << ": " << marks.problem << std::endl;
            }
            for (Shown& level : view.levels) {
                level.proof = marks.isProven(level.hash) ? Shown::Proof::Proven : Shown::Proof::NotProven;
            }
        }
        view.read = true;
    }
    std::vector<bool> finished;
    for (Shown& level : view.levels) {
        level.finished = !level.hash.empty() && progress != nullptr && progress->finished(level.hash);
        level.assisted = level.finished && progress->finishedWithAssists(level.hash);
        level.bestSteps = level.hash.empty() ? std::nullopt : readBest(dataFolder, level.hash);
        finished.push_back(level.finished);
    }
    const std::vector<Access> open = access(shown, finished);
    for (std::size_t i = 0; i < view.levels.size(); ++i) {
        // The player's own levels are all open: their maker plays them in any order.
        const bool own = index == ownWorld && open[i] == Access::Locked;
        view.levels[i].access = own ? Access::Open : open[i];
    }
}

void LevelSelect::refresh() {
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (views[i].read) {
            readWorld(i);
        }
    }
}

void LevelSelect::showWorld() {
    if (worlds.empty()) {
        focus.places.clear();
        return;
    }
    world = std::min(world, worlds.size() - 1);
    const bool firstLook = !views[world].read;
    readWorld(world);
    focus.places.clear();
    const std::vector<Shown>& levels = views[world].levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        focus.add(kOutOfView, static_cast<int>(i));
    }
    if (showingOwnWorld()) {
        focus.add(kOutOfView, static_cast<int>(levels.size()));  // NEW LEVEL
    }
    if (firstLook || focus.focus >= static_cast<int>(levels.size())) {
        focusNextToPlay();
    }
    keepFocusInView();
}

void LevelSelect::focusNextToPlay() {
    // The level to play next: the first open one not yet finished, else the first.
    const std::vector<Shown>& levels = shownLevels();
    focus.focus = 0;
    firstShownRow = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].access == Access::Open && !levels[i].finished) {
            focus.focus = static_cast<int>(i);
            break;
        }
    }
}

void LevelSelect::switchWorld(int step) {
    if (worlds.size() < 2) {
        return;
    }
    const int count = static_cast<int>(worlds.size());
    world = static_cast<std::size_t>((static_cast<int>(world) + step + count) % count);
    showWorld();
    // Every world opens on its next level to play, as it did the first time it was shown.
    focusNextToPlay();
    keepFocusInView();
}

void LevelSelect::keepFocusInView() {
    const int count = static_cast<int>(focus.places.size());
    if (focus.focus < firstShownRow) {
        firstShownRow = focus.focus;
    } else if (focus.focus >= firstShownRow + kVisibleRows) {
        firstShownRow = focus.focus - kVisibleRows + 1;
    }
    firstShownRow = std::clamp(firstShownRow, 0, std::max(0, count - kVisibleRows));
    placeRows();
}

void LevelSelect::placeRows() {
    for (std::size_t i = 0; i < focus.places.size(); ++i) {
        const int row = static_cast<int>(i) - firstShownRow;
        focus.places[i].box = row >= 0 && row < kVisibleRows ? rowBox(row) : kOutOfView;
    }
}

void LevelSelect::handleInput(float) {
    if (asking) {
        switch (panel.read(*presses)) {
        case FocusList::Command::Choose:
            answer(panel.focus);
            break;
        case FocusList::Command::Back:
            closePanel();
            break;
        default:
            break;
        }
        return;
    }
    const int button = presses->waiting(Input::Button) ? input->pressedButton : -1;
    if ((presses->waiting(Input::Key) && input->pressedKey == kGetWorldsKey) || button == kGetWorldsButton) {
        presses->take(presses->waiting(Input::Key) ? Input::Key : Input::Button);
        getWorlds();
        return;
    }
    const bool previous = presses->waiting(Input::MenuLeft) || button == kPreviousWorldButton;
    const bool next = presses->waiting(Input::MenuRight) || button == kNextWorldButton;
    if (button == kPreviousWorldButton || button == kNextWorldButton || button == kExportButton) {
        presses->take(Input::Button);
    }
    const bool exportKey = presses->waiting(Input::Key) && input->pressedKey == kExportKey;
    if (exportKey) {
        presses->take(Input::Key);
    }
    if (exportKey || button == kExportButton) {
        exportWorld();
        return;
    }
    // Left and Right on a list of one place per row come back as Less and More; they switch worlds here.
    const FocusList::Command command = focus.read(*presses);
    if (previous) {
        switchWorld(-1);
    } else if (next) {
        switchWorld(1);
    }
    keepFocusInView();
    if (command == FocusList::Command::Choose && !focus.places.empty()) {
        chooseLevel(focus.focus);
    } else if (command == FocusList::Command::Back) {
        backToTitle();
    }
}

void LevelSelect::update(float) {
    const sf::Vector2u windowSize = window->getSize();
    if (asking) {
        if (const int button = panel.clicked(*input, windowSize); button != -1) {
            answer(button);
        }
        return;
    }
    // As on the options, a click chooses once: the title's held button must not open a level as the select appears.
    const int level = focus.clicked(*input, windowSize);
    const int place = pointer.clicked(*input, windowSize);
    keepFocusInView();
    if (level != -1) {
        chooseLevel(level);
    } else if (place == PreviousWorldArrow) {
        switchWorld(-1);
    } else if (place == NextWorldArrow) {
        switchWorld(1);
    } else if (place == BackPlace) {
        backToTitle();
    } else if (place == ExportPlace) {
        exportWorld();
    } else if (place == GetWorldsPlace) {
        getWorlds();
    }
}

void LevelSelect::exportWorld() {
    if (world < worlds.size() && !worlds[world].levels.empty()) {
        chosen = Choice{world, 0, Choice::Mode::Export};
    }
}

void LevelSelect::chooseLevel(int level) {
    const std::vector<Shown>& levels = shownLevels();
    if (showingOwnWorld() && level == static_cast<int>(levels.size())) {
        std::string full;
        if (!MyLevels::full(worlds[world], full)) {  // a full world's NEW LEVEL says why instead (footer, row)
            chosen = Choice{world, levels.size(), Choice::Mode::NewLevel};
        }
        return;
    }
    if (level < 0 || level >= static_cast<int>(levels.size()) || levels[level].access != Access::Open) {
        return;  // a locked level, or one that cannot be played, is shown but never chosen
    }
    focus.focus = level;
    asking = true;
    panel.places.clear();
    const int buttons = showingOwnWorld() ? kOwnPanelButtons : PanelBackButton + 1;
    for (int place = 0; place < buttons; ++place) {
        panel.add(panelButtonBox(panelButtonAt(place), showingOwnWorld()), place);
    }
    panel.focus = PlayButton;
    panel.holdMouse(*input);
}

int LevelSelect::panelButtonAt(int place) const {
    return showingOwnWorld() && place >= 0 && place < kOwnPanelButtons ? kOwnPanelOrder[place] : place;
}

void LevelSelect::answer(int place) {
    const int button = panelButtonAt(place);
    if (button == PanelBackButton) {
        closePanel();
        return;
    }
    const Choice::Mode mode = button == TimeAttackButton ? Choice::Mode::TimeAttack
                              : button == EditButton     ? Choice::Mode::Edit
                                                         : Choice::Mode::Lives;
    chosen = Choice{world, static_cast<std::size_t>(focus.focus), mode};
    closePanel();
}

void LevelSelect::closePanel() {
    asking = false;
    // The press that closed the panel must not choose a level or an arrow below it.
    focus.holdMouse(*input);
    pointer.holdMouse(*input);
}

void LevelSelect::getWorlds() {
    chosen = Choice{world, 0, Choice::Mode::GetWorlds};
}

void LevelSelect::backToTitle() {
    asking = false;
    currentLevel = mainMenu;
}

const std::vector<LevelSelect::Shown>& LevelSelect::shownLevels() const {
    static const std::vector<Shown> kNone;
    return world < views.size() ? views[world].levels : kNone;
}

std::size_t LevelSelect::picturesMade(std::size_t index) const {
    if (index >= views.size()) {
        return 0;
    }
    const std::vector<LevelThumbnail>& pictures = views[index].pictures;
    return static_cast<std::size_t>(
        std::count_if(pictures.begin(), pictures.end(), [](const LevelThumbnail& p) { return p.made; }));
}

std::vector<std::string> LevelSelect::footer() const {
    std::vector<std::string> lines;
    const std::vector<Shown>& levels = shownLevels();
    if (world < worlds.size() && levels.empty()) {
        lines = wrapped(shownText(worlds[world].problem), kFooterLetters);
    } else if (focus.focus >= 0 && focus.focus < static_cast<int>(levels.size())) {
        const World::Entry& entry = worlds[world].levels[focus.focus];
        switch (levels[focus.focus].access) {
        case Access::Unplayable:
            lines = wrapped(shownText(entry.problem), kFooterLetters);
            break;
        case Access::Locked: {
            // The level that opens it: the playable one before it.
            std::string before;
            for (int i = focus.focus - 1; i >= 0; --i) {
                if (worlds[world].levels[i].playable()) {
                    before = worlds[world].levels[i].name;
                    break;
                }
            }
            lines = wrapped("FINISH " + MenuText::upper(before) + " TO OPEN IT", kFooterLetters);
            break;
        }
        case Access::Open:
            break;
        }
    } else if (std::string full; showingOwnWorld() && focus.focus == static_cast<int>(levels.size()) &&
                                 MyLevels::full(worlds[world], full)) {
        lines = wrapped(shownText(full), kFooterLetters);
    }
    lines.resize(2);
    lines.push_back(kHint);
    return lines;
}

void LevelSelect::makeNextPicture() {
    if (world >= views.size() || !views[world].read) {
        return;
    }
    WorldView& view = views[world];
    // The rows in view first, then the rest in order, so that scrolling finds them made.
    std::vector<std::size_t> order;
    for (int row = 0; row < kVisibleRows; ++row) {
        order.push_back(static_cast<std::size_t>(firstShownRow + row));
    }
    for (std::size_t i = 0; i < view.pictures.size(); ++i) {
        order.push_back(i);
    }
    for (std::size_t i : order) {
        if (i < view.pictures.size() && !view.pictures[i].made) {
            // A level that cannot be played is not read: its reason is already known, and the file may be missing.
            const World::Entry& entry = worlds[world].levels[i];
            if (entry.playable()) {
                if (!view.pictures[i].make(entry.file) && !view.pictures[i].unreadable.empty()) {
                    // A level file that cannot be read (a damaged image, one too long) cannot be played either,
                    // and locks nothing: the levels after it open as if it were not there, as after a missing one.
                    World::Entry& level = worlds[world].levels[i];
                    level.problem = view.pictures[i].unreadable + ": " +
                                    TextReader::quoted(std::filesystem::path(level.file).filename().string());
                    std::cerr << "World " << TextReader::quoted(worlds[world].name) << ": "
                              << TextReader::escaped(level.file) << ": " << view.pictures[i].unreadable << std::endl;
                    readWorld(world);
                } else if (!view.pictures[i].firstError.empty()) {
                    // A level the check finds wrong cannot be played; the levels after it open as if it were not
                    // there.
                    World::Entry& level = worlds[world].levels[i];
                    level.problem = "the level check: " + view.pictures[i].firstError;
                    std::cerr << "World " << TextReader::quoted(worlds[world].name) << ": "
                              << TextReader::escaped(level.file) << ": " << level.problem << std::endl;
                    readWorld(world);
                }
            } else {
                view.pictures[i].makePlaceholder();
            }
            return;
        }
    }
}

void LevelSelect::drawText(const std::string& text, float x, float y, const sf::Color& colour) {
    MenuText::draw(*window, font, text, x, y, colour);
}

void LevelSelect::drawRow(int visibleRow, std::size_t level) {
    const sf::FloatRect box = rowBox(visibleRow);
    const Shown& shown = views[world].levels[level];
    const World::Entry& entry = worlds[world].levels[level];
    const LevelThumbnail& picture = views[world].pictures[level];

    sf::RectangleShape frame({LevelThumbnail::kWidth, LevelThumbnail::kHeight});
    frame.setPosition(box.left + kPictureLeft, box.top + kPictureTop);
    frame.setOutlineColor(kInk);
    frame.setOutlineThickness(2.f);
    if (picture.made) {
        frame.setTexture(picture.texture.get());
        frame.setFillColor(shown.access == Access::Locked ? kLockedShade : sf::Color::White);
    } else {
        frame.setFillColor(MenuText::kPanel);  // still to be made: the panel's colour, as the placeholder's
    }
    window->draw(frame);

    const float x = box.left + kTextLeft;
    const bool locked = shown.access == Access::Locked;
    drawText(fitted(MenuText::upper(entry.name), kRowLetters), x, box.top + kNameTop, locked ? kStone : kWhite);
    const float statusY = box.top + kStatusTop;
    switch (shown.access) {
    case Access::Unplayable:
        drawText(fitted(shownText(entry.problem), kRowLetters), x, statusY, MenuText::kClash);
        break;
    case Access::Locked:
        drawLock(*window, {x, statusY + 6.f}, kStone);
        drawText("LOCKED", x + kMarkWidth, statusY, kStone);
        break;
    case Access::Open:
        if (shown.finished) {
            drawTick(*window, {x + 10.f, statusY + 28.f});
            drawText(finishedText(shown), x + kMarkWidth, statusY, kGold);
        } else {
            drawText("NOT FINISHED YET", x, statusY, kStone);
        }
        break;
    }
    if (shown.bestSteps) {
        drawText("BEST", x, box.top + kBestTop, kStone);
        drawText(TextFormat::runTimeText(*shown.bestSteps), x + 5.f * kLetterWidth, box.top + kBestTop, kGold);
    }
    // Whether the level is known to be finishable: a sign and its words, for the colours alone say nothing to some.
    const float proofX = x + kProofLeft;
    if (shown.proof == Shown::Proof::Proven) {
        drawTick(*window, {proofX + 10.f, box.top + kBestTop + 28.f});
        drawText(kProvenWords, proofX + kMarkWidth, box.top + kBestTop, MenuText::kAhead);
    } else if (shown.proof == Shown::Proof::NotProven) {
        drawWarning(*window, {proofX, box.top + kBestTop + 2.f}, kGold);
        drawText(kNotProvenWords, proofX + kMarkWidth, box.top + kBestTop, kStone);
    }
}

void LevelSelect::drawNewLevelRow(int visibleRow) {
    const sf::FloatRect box = rowBox(visibleRow);
    sf::RectangleShape frame({LevelThumbnail::kWidth, LevelThumbnail::kHeight});
    frame.setPosition(box.left + kPictureLeft, box.top + kPictureTop);
    frame.setOutlineColor(kInk);
    frame.setOutlineThickness(2.f);
    frame.setFillColor(MenuText::kPanel);
    window->draw(frame);
    // A plus in the empty picture: a level still to be made.
    const sf::Vector2f middle(box.left + kPictureLeft + LevelThumbnail::kWidth / 2.f,
                              box.top + kPictureTop + LevelThumbnail::kHeight / 2.f);
    constexpr float kPlusArm = 20.f;
    drawStroke(*window, middle - sf::Vector2f(kPlusArm, 0.f), 2.f * kPlusArm, 0.f, kGold);
    drawStroke(*window, middle - sf::Vector2f(0.f, kPlusArm), 2.f * kPlusArm, 90.f, kGold);
    const float x = box.left + kTextLeft;
    drawText(kNewLevelLabel, x, box.top + kNameTop, kGold);
    if (std::string full; MyLevels::full(worlds[world], full)) {
        drawText(fitted(shownText(full), kRowLetters), x, box.top + kStatusTop, MenuText::kClash);
    } else {
        drawText("MADE FROM THE TEMPLATE", x, box.top + kStatusTop, kStone);
    }
}

void LevelSelect::drawPanel() {
    sf::RectangleShape dim({kScreenWidth, kScreenHeight});
    dim.setFillColor(kDim);
    window->draw(dim);
    const float extra = showingOwnWorld() ? kPanelButtonPitch : 0.f;
    sf::RectangleShape back({kPanelWidth, kPanelHeight + extra});
    back.setPosition(kPanelX, kPanelY);
    back.setFillColor(MenuText::kPanel);
    back.setOutlineColor(kInk);
    back.setOutlineThickness(kPanelBorder);
    window->draw(back);
    if (focus.focus >= 0 && focus.focus < static_cast<int>(worlds[world].levels.size())) {
        drawText(fitted(MenuText::upper(worlds[world].levels[focus.focus].name), kPanelLetters), kPanelTextX,
                 kPanelTitleY, kGold);
    }
    for (std::size_t place = 0; place < panel.places.size(); ++place) {
        const int button = panelButtonAt(static_cast<int>(place));
        drawText(kPanelLabels[button], kPanelTextX, panelButtonBox(button, showingOwnWorld()).top - 1.f, kWhite);
    }
    panel.draw(*window);
}

void LevelSelect::render() {
    makeNextPicture();
    {
        // A thumbnail is drawn into a target of its own: the window is made the target again outside the game's
        // memory, so that the graphics library's note of it is never the game's (see Session::activateWindow).
        GameMemory::Outside outside;
        window->setActive(true);
    }
    window->draw(background);
    if (worlds.empty()) {
        return;
    }
    const std::string name = fitted(MenuText::upper(worlds[world].name), kTitleLetters);
    const float nameWidth = static_cast<float>(name.size()) * kLetterWidth;
    drawText(name, (kScreenWidth - nameWidth) / 2.f, kTitleY, kGold);
    if (worlds.size() > 1) {
        const sf::FloatRect left = pointerBox(PreviousWorldArrow);
        const sf::FloatRect right = pointerBox(NextWorldArrow);
        drawTriangle(*window, {left.left + left.width, left.top}, {left.left + left.width, left.top + left.height},
                     {left.left, left.top + left.height / 2.f}, kGold);
        drawTriangle(*window, {right.left, right.top}, {right.left, right.top + right.height},
                     {right.left + right.width, right.top + right.height / 2.f}, kGold);
    }

    const int count = static_cast<int>(shownLevels().size());
    const int rows = static_cast<int>(focus.places.size());  // the levels, and the own world's NEW LEVEL
    for (int row = 0; row < kVisibleRows && firstShownRow + row < rows; ++row) {
        if (firstShownRow + row < count) {
            drawRow(row, static_cast<std::size_t>(firstShownRow + row));
        } else {
            drawNewLevelRow(row);
        }
    }
    if (firstShownRow > 0) {
        const float top = rowBox(0).top;
        drawTriangle(*window, {kMoreX, top + kMoreSize}, {kMoreX + kMoreSize, top + kMoreSize},
                     {kMoreX + kMoreSize / 2.f, top}, kStone);
    }
    if (firstShownRow + kVisibleRows < rows) {
        const sf::FloatRect last = rowBox(kVisibleRows - 1);
        const float bottom = last.top + last.height;
        drawTriangle(*window, {kMoreX, bottom - kMoreSize}, {kMoreX + kMoreSize, bottom - kMoreSize},
                     {kMoreX + kMoreSize / 2.f, bottom}, kStone);
    }

    const std::vector<std::string> lines = footer();
    const bool fault = (count == 0 && !showingOwnWorld()) ||
                       (focus.focus < count && shownLevels()[focus.focus].access == Access::Unplayable);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        drawText(lines[i], kFooterX, kDetailY + static_cast<float>(i) * kLineHeight, fault ? MenuText::kClash : kStone);
    }
    drawText(lines.back(), kFooterX, kHintY, kStone);
    drawText("BACK", kFooterX, kBackY, kWhite);
    drawText(kGetWorldsLabel, kGetWorldsX, kBackY, kWhite);
    if (!worlds[world].levels.empty()) {
        drawText(kExportLabel, kExportX, kBackY, kWhite);
    }
    if (!asking && rows > 0) {
        focus.draw(*window);
    }
    if (asking) {
        drawPanel();
    }
}
