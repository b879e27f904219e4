/*
 * Runs an editing session on one level: window events become changes to the document, the palette
 * or the view, and the picture is drawn from those. An action that alters the level builds a
 * LevelEdit and hands it to perform(), which keeps the scene, the undo stack, the change count and
 * the recovery copy in step; undo() and redo() do the same for edits already made. Work that need
 * not happen inside an event waits for update(), which advances the clock, polls a running proof
 * and re-checks a changed level. Leaving and test play are only recorded here as requests. How the
 * file opened, settled in the constructor, decides whether editing is allowed.
 */
#include "editor/LevelEditor.h"

#include "core/AtomicFile.h"
#include "core/SimulationStep.h"
#include "core/TextReader.h"
#include "core/ViewGeometry.h"
#include "editor/EditorHint.h"
#include "enemies/EnemyManager.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "levelsource/MarkerCatalog.h"
#include "screens/Level.h"
#include "screens/MenuText.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace {

constexpr float kPictureWidth = ViewGeometry::kViewWidth;
constexpr float kPictureHeight = ViewGeometry::kViewHeight;
// From top to bottom the picture is the level area, the status line and the palette strip. The
// area takes what the other two leave, so changing either height moves the area's lower edge and
// everything placed by kAreaHeight.
constexpr float kAreaHeight = kPictureHeight - LevelEditor::kPaletteHeight - LevelEditor::kStatusHeight;
const sf::FloatRect kArea(0.f, 0.f, kPictureWidth, kAreaHeight);
const sf::FloatRect kStrip(0.f, kPictureHeight - LevelEditor::kPaletteHeight, kPictureWidth,
                           LevelEditor::kPaletteHeight);

constexpr unsigned kStatusSize = 16;
constexpr float kStatusMargin = 8.f;
constexpr unsigned kQuestionSize = 20;
constexpr float kQuestionWidth = 900.f;
constexpr float kQuestionHeight = 110.f;
constexpr float kProblemOutline = 3.f;
constexpr float kPreviewOutline = 2.f;
const sf::Color kGridLine(255, 255, 255, 60);  // thin and see-through: the level stays the thing looked at
const sf::Color kProblemColour(235, 40, 40);
const sf::Color kProofColour(40, 220, 90);  // the proof's path: a green no level picture uses
constexpr float kProofDot = 6.f;            // picture pixels, at every zoom
// The proof's path is drawn from entries 0, 6, 12 and so on, which keeps the dots apart and the
// number of draw calls down.
constexpr std::size_t kStepsPerProofDot = 6;
constexpr sf::Uint8 kStaleAlpha = 90;
const sf::Color kSelectionFill(90, 160, 255, 70);
const sf::Color kPreviewFill(255, 255, 255, 50);
const sf::Color kStatusBack(0x1a, 0x14, 0x23);
constexpr int kDigitKeys = 10;  // 1..9 pick the first nine kinds, 0 the tenth
constexpr const char* kTitle = "Pellimor SFML - level editor";
constexpr const char* kHint = "F1: keys and mouse";

// Rounds down instead of cutting towards zero, because the pointer can be left of the level: x =
// -1 must give column -1, where a plain cast would give 0 and treat a point outside as the first
// column.
int columnAt(float x) {
    return static_cast<int>(std::floor(x / static_cast<float>(LevelSource::kCellSize)));
}
// Rows count from kGridTop, not from the level's upper edge, so a point above the grid gets a
// negative row. Rounding down matters here for the same reason as in columnAt().
int rowAt(float y) {
    return static_cast<int>(std::floor((y - static_cast<float>(LevelSource::kGridTop)) / LevelSource::kCellSize));
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// HH:MM of the local day, how the recovery question names the copy's time.
std::string clockTime(std::chrono::system_clock::time_point when) {
    // localtime_r fills the caller's own struct instead of a shared one. The text needs five
    // characters and the terminator, which fit in the eight bytes.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[8] = {};
    std::strftime(text, sizeof(text), "%H:%M", &local);
    return text;
}

// What the level check found, in a few words: "3 findings", or "1800000 findings, the first 50 marked".
std::string findingsSaid(std::size_t count, std::size_t listed) {
    // The count is the full number of findings and listed is how many were kept to be marked. The
    // second part appears only when the list was cut short.
    std::string said = std::to_string(count) + (count == 1 ? " finding" : " findings");
    if (listed < count) {
        said += ", the first " + std::to_string(listed) + " marked";
    }
    return said;
}

const char* zoomName(EditorView::Zoom zoom) {
    switch (zoom) {
    case EditorView::Zoom::Half:
        return "1:2";
    case EditorView::Zoom::Whole:
        return "whole";
    case EditorView::Zoom::Full:
    default:
        return "1:1";
    }
}

bool isControl(sf::Keyboard::Key code) {
    return code == sf::Keyboard::LControl || code == sf::Keyboard::RControl;
}
bool isShift(sf::Keyboard::Key code) {
    return code == sf::Keyboard::LShift || code == sf::Keyboard::RShift;
}

// The position is in the coordinates of whichever view the target has at the moment, so draw()
// must have put the picture's view back before this is used for text of fixed size.
void drawText(sf::RenderTarget& target, const sf::Font& font, const std::string& text, unsigned size, sf::Vector2f at,
              sf::Color colour) {
    sf::Text shown(MenuText::upper(text), font, size);
    shown.setPosition(at);
    shown.setFillColor(colour);
    target.draw(shown);
}

}  // namespace

// The path parameter is moved into the member, so later code must read this->path; the bare name
// in here means the emptied parameter. The view starts with a level size of zero and is built
// again once the file has been read.
LevelEditor::LevelEditor(std::string path, const Folders& folders, std::ostream& log)
    : view(kArea, {0, 0}),
      palette(kStrip),
      path(std::move(path)),
      log(log),
      opened(EditorFile::Opened::Refused),
      recovery(this->path, folders.recovery, log),
      proofFolder(folders.proof),
      gameBinary(folders.gameBinary) {
    font.loadFromFile(Level::kFontFile);
    enemySheet = TextureCache::load(EnemyManager::kTextureFile);
    EditorFile::Result result = EditorFile::open(this->path);
    // Only the document is moved out of the result. Its reason stays valid and is still read in
    // the switch below.
    opened = result.opened;
    doc = std::move(result.document);
    // The view and the scene both need the document's size and markers, so they are set up after
    // the document has been taken over.
    view = EditorView(kArea, {doc.width(), doc.height()});
    scene.rebuild(doc.markers(), doc.width(), doc.height());
    // A file that did not open holds no level to check.
    if (opened != EditorFile::Opened::Refused) {
        found = doc.problems(foundCount);
    }
    switch (opened) {
    case EditorFile::Opened::Refused:
        // Nothing to show but why: editing the template instead could be saved over the file with the mistake.
        errorText = result.reason;
        message = "Not opened: " + result.reason;
        break;
    case EditorFile::Opened::ReadOnly:
        readOnlyReason = result.reason;
        message = "Read-only: " + result.reason + "; " + findingsSaid(foundCount, found.size());
        break;
    case EditorFile::Opened::New:
        message = "New level: Ctrl S writes it to " + fileName(this->path);
        break;
    case EditorFile::Opened::Source:
        break;
    }
    // A recovery copy is offered only where it could be brought in as an edit. While the question
    // stands, handleKey() and handleEvent() keep keys, clicks and the wheel from reaching the
    // level.
    if (editable()) {
        offer = recovery.newerThanLevel();
        if (offer) {
            question = Question::Recovery;
        }
    }
    hintDue = EditorHint::firstTime(folders.hint, log);
}

std::string LevelEditor::title() const {
    return std::string(kTitle) + " - " + fileName(path) + (unsaved() ? " *" : "");
}

void LevelEditor::handleEvent(const sf::Event& event) {
    switch (event.type) {
    case sf::Event::Closed:
        askToLeave();
        break;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        handleKey(event.key, event.type == sf::Event::KeyPressed);
        break;
    case sf::Event::MouseMoved:
        moveMouse({static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)});
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: {
        const sf::Vector2f point(static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y));
        // The pointer is moved to the event's position first, since pressButton() and
        // releaseButton() work out their cells from the stored mouse position, not from the point
        // they are given.
        moveMouse(point);
        if (question != Question::None) {
            break;  // a question waits for its keys
        }
        if (event.type == sf::Event::MouseButtonPressed) {
            pressButton(event.mouseButton.button, point);
        } else {
            releaseButton(event.mouseButton.button, point);
        }
        break;
    }
    case sf::Event::MouseWheelScrolled:
        if (question == Question::None) {
            wheel(event.mouseWheelScroll);
        }
        break;
    case sf::Event::LostFocus:
        // Keys let go in another window never send their release here.
        control = shift = space = false;
        break;
    default:
        break;
    }
}

// The held keys are noted before anything else and on release as well as press, even while a
// question is open. Otherwise a Ctrl let go during a question would still count as held
// afterwards.
void LevelEditor::handleKey(const sf::Event::KeyEvent& key, bool pressed) {
    if (isControl(key.code)) {
        control = pressed;
    } else if (isShift(key.code)) {
        shift = pressed;
    } else if (key.code == sf::Keyboard::Space) {
        space = pressed;
    }
    if (!pressed) {
        return;
    }
    if (question != Question::None) {
        handleQuestionKey(key.code);
        return;
    }
    handleCommandKey(key);
}

void LevelEditor::handleQuestionKey(sf::Keyboard::Key code) {
    if (question == Question::Recovery) {
        if (code == sf::Keyboard::Y) {
            question = Question::None;
            openRecoveryCopy();
        } else if (code == sf::Keyboard::N || code == sf::Keyboard::Escape) {
            question = Question::None;
            message = "Kept the file; the recovery copy is replaced at the next changes";
        }
        return;
    }
    // From here the question is the one about leaving. Keys other than S, D and Escape are ignored
    // and leave it open.
    if (code == sf::Keyboard::S) {
        question = Question::None;
        save();
        // save() returns nothing, so its success is read from unsaved(). If writing failed, the
        // editor stays open with the reason in the message, and the changes are not lost.
        if (!unsaved()) {
            leave();
        }
    } else if (code == sf::Keyboard::D) {
        question = Question::None;
        leave();
    } else if (code == sf::Keyboard::Escape) {
        question = Question::None;
        message = "Still editing";
    }
}

// Returns whether the key was used. A false answer lets handleCommandKey() go on to the plain
// commands, so Ctrl with T still asks for a test play.
bool LevelEditor::handleControlKey(sf::Keyboard::Key code) {
    switch (code) {
    case sf::Keyboard::Z:
        undo();
        return true;
    case sf::Keyboard::Y:
        redo();
        return true;
    case sf::Keyboard::S:
        save();
        return true;
    case sf::Keyboard::C:
        copySelection();
        return true;
    case sf::Keyboard::V:
        pasteAtCursor();
        return true;
    default:
        return false;
    }
}

// The first call starts a one-column selection under the cursor, which moveMouse() then stretches
// without a button held. The second call only stops the stretching: the selection remains, ready
// to be copied.
void LevelEditor::toggleMarking() {
    if (marking) {
        marking = false;
        return;
    }
    const int column = cursorCell().x;
    // x is the column where marking began and y the end that follows the pointer. Marking
    // leftwards makes y the smaller one, so code that needs an order has to sort them.
    selection = sf::Vector2i(column, column);
    marking = true;
}

void LevelEditor::scrollByArrow(sf::Keyboard::Key arrow) {
    const float step = EditorView::kScrollStep;
    const float x = arrow == sf::Keyboard::Left ? -step : arrow == sf::Keyboard::Right ? step : 0.f;
    const float y = arrow == sf::Keyboard::Up ? -step : arrow == sf::Keyboard::Down ? step : 0.f;
    view.scrollBy({x, y});
}

void LevelEditor::handleCommandKey(const sf::Event::KeyEvent& key) {
    // Ctrl counts if either the tracked flag or the key event's own flag says so. It is tested
    // before the digits and letters because C, V, S, Y and Z have a meaning only together with
    // Ctrl.
    if ((control || key.control) && handleControlKey(key.code)) {
        return;
    }
    if (key.code >= sf::Keyboard::Num0 && key.code <= sf::Keyboard::Num9) {
        const int digit = key.code - sf::Keyboard::Num0;
        // Adding nine modulo ten turns the key into an index: 1 gives (1 + 9) % 10 = 0, 9 gives 8,
        // and 0 gives 9. Adding ten before subtracting one keeps the value from going negative for
        // 0.
        palette.choose(static_cast<std::size_t>((digit + kDigitKeys - 1) % kDigitKeys));
        return;
    }
    switch (key.code) {
    case sf::Keyboard::F1:
        help.shown = !help.shown;
        hintDue = false;
        break;
    case sf::Keyboard::Escape:
        // Escape closes the help first, so a second press is needed to leave from there.
        if (help.shown) {
            help.shown = false;
        } else {
            askToLeave();
        }
        break;
    case sf::Keyboard::LBracket:
        palette.step(-1);
        break;
    case sf::Keyboard::RBracket:
        palette.step(1);
        break;
    case sf::Keyboard::Left:
    case sf::Keyboard::Right:
    case sf::Keyboard::Up:
    case sf::Keyboard::Down:
        scrollByArrow(key.code);
        break;
    case sf::Keyboard::Equal:
    case sf::Keyboard::Add:
        view.zoomIn(mouse);
        break;
    case sf::Keyboard::Hyphen:
    case sf::Keyboard::Subtract:
        view.zoomOut(mouse);
        break;
    case sf::Keyboard::T:
        askTestPlay(shift || key.shift);
        break;
    case sf::Keyboard::F5:
        startProof();
        break;
    case sf::Keyboard::M:
        toggleMarking();
        break;
    default:
        break;
    }
}

void LevelEditor::pressButton(sf::Mouse::Button button, sf::Vector2f point) {
    // Both starting points are kept: dragFrom in picture pixels to tell a click from a drag,
    // dragCell in level cells as the fixed corner of a fill, an erased rectangle or a selection.
    dragFrom = point;
    dragCell = cursorCell();
    if (palette.holds(point)) {
        if (button == sf::Mouse::Left) {
            if (const std::optional<std::size_t> index = palette.indexAt(point)) {
                palette.choose(*index);
            }
        }
        return;
    }
    if (!view.inArea(point)) {
        return;
    }
    if (button == sf::Mouse::Middle) {
        // A middle press may become a pick or a pan. The choice is left open until the pointer
        // moves beyond kClickSlop in moveMouse() or the button is released.
        drag = Drag::MiddlePending;
        return;
    }
    if (button == sf::Mouse::Left) {
        // The order settles what happens when several keys are held: Space wins over Ctrl, and
        // Ctrl over Shift.
        if (space) {
            drag = Drag::Pan;
        } else if (control) {
            drag = Drag::Select;
            marking = false;
            selection = sf::Vector2i(dragCell.x, dragCell.x);
        } else if (shift) {
            drag = Drag::Fill;
        } else {
            // The first item is placed on the press itself, so a click without movement is enough;
            // moveMouse() continues from there for grid kinds.
            drag = Drag::Place;
            placeAtCursor();
        }
    } else if (button == sf::Mouse::Right) {
        if (shift) {
            drag = Drag::EraseRectangle;
        } else {
            drag = Drag::Erase;
            eraseAtCursor();
        }
    }
}

void LevelEditor::releaseButton(sf::Mouse::Button button, sf::Vector2f) {
    // The drag is ended before anything else, so the early return for a kind that cannot fill
    // leaves no drag running. Rectangles become edits only now, which makes a whole fill one undo
    // step.
    const Drag ended = drag;
    drag = Drag::None;
    if (ended == Drag::MiddlePending && button == sf::Mouse::Middle) {
        pickAtCursor();
    } else if (ended == Drag::Fill && button == sf::Mouse::Left) {
        if (!LevelDocument::isGridKind(palette.chosen())) {
            message = MarkerCatalog::entry(palette.chosen()).name + " is placed by pixel, not in cells: no fill";
            return;
        }
        perform(doc.fillCells(palette.chosen(), dragCell, cursorCell()));
    } else if (ended == Drag::EraseRectangle && button == sf::Mouse::Right) {
        perform(doc.eraseCells(dragCell, cursorCell()));
    }
}

void LevelEditor::moveMouse(sf::Vector2f point) {
    const sf::Vector2f before = mouse;
    mouse = point;
    switch (drag) {
    case Drag::MiddlePending: {
        const sf::Vector2f moved = point - dragFrom;
        // Until the slop is passed the view stays still. Then the whole distance from the press is
        // scrolled at once, so the spot that was grabbed is back under the pointer and does not
        // trail behind it.
        if (std::abs(moved.x) > kClickSlop || std::abs(moved.y) > kClickSlop) {
            drag = Drag::Pan;
            view.scrollBy(dragFrom - point);
        }
        break;
    }
    case Drag::Pan:
        // The view moves against the pointer: dragging 10 pixels to the right scrolls by -10, and
        // the level appears to follow the hand.
        view.scrollBy(before - point);
        break;
    case Drag::Place:
        // A drag lays a row of grid items, one per cell it enters; an object is placed once, where the press was.
        if (LevelDocument::isGridKind(palette.chosen()) && cursorCell() != lastPlaced) {
            placeAtCursor();
        }
        break;
    case Drag::Erase:
        // A button's own event brings the pointer to where it already is: a click erases the one item it found.
        if (point != before) {
            eraseAtCursor();
        }
        break;
    case Drag::Select:
        // Reading the selection without a test is allowed here, because pressButton() fills it in
        // when it starts this kind of drag.
        selection->y = cursorCell().x;
        break;
    default:
        break;
    }
    // Marking with M has no button held and so no drag state of its own. It is followed here after
    // the switch, whatever drag is under way.
    if (marking && selection) {
        selection->y = cursorCell().x;
    }
}

void LevelEditor::wheel(const sf::Event::MouseWheelScrollEvent& scroll) {
    const sf::Vector2f point(static_cast<float>(scroll.x), static_cast<float>(scroll.y));
    // The position is stored directly instead of through moveMouse(), so turning the wheel does
    // not itself place, erase or pan.
    mouse = point;
    const float notches = scroll.delta;
    if (palette.holds(point)) {
        palette.step(notches > 0.f ? -1 : 1);
        return;
    }
    if (scroll.wheel == sf::Mouse::VerticalWheel && control) {
        if (notches > 0.f) {
            view.zoomIn(point);
        } else if (notches < 0.f) {
            view.zoomOut(point);
        }
        return;
    }
    // Levels run sideways: the wheel scrolls along them, up towards the start.
    const float sign = scroll.wheel == sf::Mouse::VerticalWheel ? -1.f : 1.f;
    // For the vertical wheel the sign is -1: one notch up, a delta of 1, scrolls by -kScrollStep,
    // towards the start. A horizontal wheel keeps its own direction.
    view.scrollBy({sign * notches * EditorView::kScrollStep, 0.f});
}

// New changes to the level go through here, with the read-only and refused files turned away in
// one place. An empty edit is dropped before it can add an undo step that does nothing, mark the
// proof as out of date or wake the recovery copy.
void LevelEditor::perform(LevelEdit edit) {
    if (!editable()) {
        message = opened == EditorFile::Opened::ReadOnly ? "Read-only: " + readOnlyReason
                                                         : "Nothing can be edited: the file did not open";
        return;
    }
    if (edit.empty()) {
        return;
    }
    // The scene must read the edit before the next line, which moves it into the stack and leaves
    // nothing dependable behind.
    scene.apply(edit);
    stack.perform(doc, std::move(edit));
    ++changes;
    recovery.changed(clock);
    // The check is only requested here and runs in the next update(), so several edits from one
    // batch of events cost a single pass over the level.
    problemsDue = true;
    hintDue = false;
}

// There is no editable() test because the stack is filled by perform(), which refuses files that
// cannot be edited; for those there is nothing to undo.
void LevelEditor::undo() {
    const LevelEdit* edit = stack.nextUndo();
    if (edit == nullptr) {
        message = "Nothing to undo";
        return;
    }
    // The pointer refers to an edit held by the stack, so the scene takes it back before the stack
    // is touched. The change count then goes up, not down: it counts steps taken, undoing
    // included.
    scene.revert(*edit);
    stack.undo(doc);
    ++changes;
    recovery.changed(clock);
    problemsDue = true;
}

void LevelEditor::redo() {
    const LevelEdit* edit = stack.nextRedo();
    if (edit == nullptr) {
        message = "Nothing to redo";
        return;
    }
    // As in undo(), the scene uses the edit while the stack is still as nextRedo() left it.
    scene.apply(*edit);
    stack.redo(doc);
    ++changes;
    recovery.changed(clock);
    problemsDue = true;
}

void LevelEditor::placeAtCursor() {
    const MarkerKind kind = palette.chosen();
    if (LevelDocument::isGridKind(kind)) {
        // The cell is remembered even if placing there changes nothing, so a drag inside one cell
        // does not ask again with each small movement.
        lastPlaced = cursorCell();
        perform(doc.placeGrid(kind, lastPlaced.x, lastPlaced.y));
    } else {
        const sf::Vector2i pixel = cursorPixel();
        perform(doc.placeObject(kind, pixel.x, pixel.y));
    }
}

void LevelEditor::eraseAtCursor() {
    perform(doc.eraseAt(cursorPixel()));
}

void LevelEditor::pickAtCursor() {
    // Picking only reads the document, so it also works on a read-only level.
    const std::optional<LevelMarker> under = doc.at(cursorPixel());
    if (!under) {
        message = "Nothing here to pick";
        return;
    }
    palette.choose(under->kind);
    message = "Picked " + MarkerCatalog::entry(under->kind).name;
}

void LevelEditor::copySelection() {
    if (!selection) {
        message = "Nothing selected: Ctrl and drag, or M, marks columns";
        return;
    }
    // The two ends are passed in the order they were marked, so x may be greater than y.
    clipboard = doc.copyColumns(selection->x, selection->y);
    message = "Copied " + std::to_string(clipboard->columns) + " columns";
}

void LevelEditor::pasteAtCursor() {
    if (!clipboard) {
        message = "Nothing copied yet";
        return;
    }
    // Only the cursor's column is used; its row has no effect on where the copy lands.
    perform(doc.paste(*clipboard, cursorCell().x));
}

void LevelEditor::save() {
    if (!editable()) {
        message = opened == EditorFile::Opened::ReadOnly ? "Not saved: read-only: " + readOnlyReason
                                                         : "Not saved: the file did not open";
        return;
    }
    std::string reason;
    // The source and its image are written by one call. On failure the return comes before
    // markSaved() and recovery.saved(), so neither the undo stack nor the recovery copy is told of
    // a save that did not happen.
    if (!EditorFile::save(doc, path, EditorFile::imagePathFor(path), reason)) {
        message = "Not saved: " + reason;
        return;
    }
    stack.markSaved();
    recovery.saved();
    message = "Saved " + fileName(path) + " and " + fileName(EditorFile::imagePathFor(path));
}

void LevelEditor::askToLeave() {
    if (unsaved()) {
        question = Question::Leave;
        return;
    }
    leave();
}

// Only sets a flag and stops the proof search; the window is not closed here.
void LevelEditor::leave() {
    leaving = true;
    // The proof was of this level, in this editor: nobody is left to read it.
    search.cancel();
}

void LevelEditor::openRecoveryCopy() {
    // Called after the recovery question, which is asked only when offer holds a copy. Parsing
    // throws before perform() is reached, so an unreadable copy leaves the document as it was.
    try {
        std::istringstream in(offer->text);
        const LevelDocument copy(LevelSource::parse(in));
        // The copy comes in as one edit: one undo goes back to the file, and it counts as unsaved.
        perform(LevelEdit{doc.markers(), copy.markers()});
        message = "Opened the recovery copy: Ctrl S keeps it, Ctrl Z goes back to the file";
    } catch (const LevelSourceError& mistake) {
        message = "The recovery copy cannot be read: " + std::to_string(mistake.line()) + ": " + mistake.message();
    }
}

void LevelEditor::askTestPlay(bool fromCursor) {
    if (opened == EditorFile::Opened::Refused) {
        message = "Nothing to play: the file did not open";
        return;
    }
    // Without a cursor position heroAt stays unset. The request is stored in testPlayAsked, and
    // nothing is started from here. A read-only level can be played too, since nothing is written.
    TestPlay asked;
    if (fromCursor) {
        const sf::Vector2i pixel = cursorPixel();
        // The upper limits are exclusive: in a level 3200 pixels wide, x = 3199 is accepted and
        // 3200 is not.
        if (!view.inArea(mouse) || pixel.x < 0 || pixel.y < 0 || pixel.x >= doc.width() || pixel.y >= doc.height()) {
            message = "Put the cursor in the level to play from it";
            return;
        }
        asked.heroAt = sf::Vector2f(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    }
    testPlayAsked = asked;
}

// Keys and buttons let go during the test play were not reported here, so held keys and any drag
// are forgotten. Otherwise the next pointer movement could go on placing or erasing.
void LevelEditor::backFromTestPlay() {
    control = shift = space = false;
    drag = Drag::None;
    scene.rebuild(doc.markers(), doc.width(), doc.height());
    message = "Back from the test play";
}

void LevelEditor::startProof() {
    if (opened == EditorFile::Opened::Refused) {
        message = "Nothing to prove: the file did not open";
        return;
    }
    if (proofFolder.empty()) {
        message = "No proof: there is no state folder to run it in (HOME is not set)";
        return;
    }
    // The level as it stands, saved or not, in a file of the proof's own.
    std::error_code made;
    // The error code is not examined, and the call with it does not throw. If the folder could not
    // be made, the write below fails and reports the reason.
    std::filesystem::create_directories(proofFolder, made);
    const std::string level = (std::filesystem::path(proofFolder) / kProofLevelFile).string();
    std::string error;
    if (!AtomicFile().write(level, doc.text(), error)) {
        message = "No proof: cannot write " + level + ": " + error;
        return;
    }
    // Both values are taken before the search starts: the clock for the seconds shown while
    // searching, the change count to tell later whether the level is still the one being proved.
    proofStartedAt = clock;
    changesAtProof = changes;
    if (!search.start(gameBinary, level, (std::filesystem::path(proofFolder) / kProofReplayFile).string())) {
        message = "No proof: " + search.error;
        return;
    }
    message.clear();
}

// Polls once and writes a message only when the search has ended; the default case returns with
// the old message untouched. Since update() calls this only while the state is Searching, each
// search reports its result once.
void LevelEditor::readProof() {
    search.poll();
    std::ostringstream said;
    said.precision(1);
    said << std::fixed;
    switch (search.state) {
    case ProofSearch::State::Found:
        // The conversion to double keeps the fraction that a division of whole numbers would drop.
        // With one decimal set above, 12.34 seconds is shown as 12.3.
        said << "Finishable: the proof reached the pole after "
             << static_cast<double>(search.poleSteps) / SimulationStep::kStepsPerSecond << " s of play";
        break;
    case ProofSearch::State::Stuck:
        said << "No way found: every attempt ended by column " << columnAt(search.furthest.x);
        break;
    case ProofSearch::State::Failed:
        said << "No proof: " << search.error;
        break;
    default:
        return;
    }
    // What the level is, not how long the machine took to find it out: that changes from one search to the next
    // (the status line showed the seconds while it searched).
    message = said.str();
    // A second copy lets statusMessage() see whether the line still shows the proof's result, and
    // so whether a note about staleness belongs to it.
    proofMessage = message;
}

void LevelEditor::update(float dt) {
    // The clock only moves forward, since the recovery copy and the search time are both measured
    // against it.
    if (dt > 0.f) {
        clock += dt;
    }
    if (search.state == ProofSearch::State::Searching) {
        // The proof is read before the recovery copy and the level check, but those two run
        // whether or not a search is going.
        readProof();
    }
    if (editable()) {
        recovery.update(clock, doc);
    }
    if (problemsDue) {
        found = doc.problems(foundCount);
        problemsDue = false;
    }
}

// Rounded down so that points just left of or above the level give -1. The callers' tests for
// negative values depend on this; cutting towards zero would give 0.
sf::Vector2i LevelEditor::cursorPixel() const {
    const sf::Vector2f at = view.levelAt(mouse);
    return {static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))};
}

sf::Vector2i LevelEditor::cursorCell() const {
    const sf::Vector2f at = view.levelAt(mouse);
    return {columnAt(at.x), rowAt(at.y)};
}

// A problem carries only a position, so its size comes from the first marker standing at exactly
// that pixel. A problem with no marker there gets a box of one cell.
sf::FloatRect LevelEditor::boxOf(const LevelProblem& problem) const {
    for (const LevelMarker& marker : doc.markers()) {
        if (marker.x == problem.at.x && marker.y == problem.at.y) {
            const MarkerCatalog::Entry& entry = MarkerCatalog::entry(marker.kind);
            return {static_cast<float>(marker.x), static_cast<float>(marker.y), static_cast<float>(entry.width),
                    static_cast<float>(entry.height)};
        }
    }
    const float cell = static_cast<float>(LevelSource::kCellSize);
    return {static_cast<float>(problem.at.x), static_cast<float>(problem.at.y), cell, cell};
}

std::optional<LevelProblem> LevelEditor::problemAtCursor() const {
    if (!view.inArea(mouse) || found.empty()) {
        return std::nullopt;
    }
    const sf::Vector2f at = view.levelAt(mouse);
    // Where boxes overlap, the earliest problem in the list is the one reported.
    for (const LevelProblem& problem : found) {
        if (boxOf(problem).contains(at)) {
            return problem;
        }
    }
    return std::nullopt;
}

// The first match wins: an open question, the problem under the pointer, a running search, a stale
// proof, the hint, and last the plain message. A question must stay first because drawQuestion()
// takes its text from here.
std::string LevelEditor::statusMessage() const {
    if (question == Question::Recovery) {
        return "A recovery copy from " + clockTime(offer->written) +
               " is newer than the file: Y to open it, N to keep the file";
    }
    if (question == Question::Leave) {
        return "Unsaved changes: S to save and leave, D to leave without saving, Escape to stay";
    }
    if (const std::optional<LevelProblem> problem = problemAtCursor()) {
        return problem->message;
    }
    if (search.state == ProofSearch::State::Searching) {
        std::ostringstream said;
        // The cast drops the fraction, so 7.9 seconds shows as 7 s.
        said << "Searching... " << static_cast<int>(clock - proofStartedAt) << " s"
             << (proofStale() ? "  (the level changed: F5 again to prove it as it is)" : "");
        return said.str();
    }
    // The note is added only while the proof's own result is on the line. A later message such as
    // "Nothing to undo" says nothing about the proof and stays as it is.
    if (proofStale() && message == proofMessage) {
        return message + "  -  stale: the level changed since";
    }
    // The hint rides along with what the opening said (a new level, a read-only image): both matter once.
    if (hintDue) {
        return message.empty() ? kHint : message + "  -  " + kHint;
    }
    return message;
}

std::string LevelEditor::statusLine() const {
    std::ostringstream line;
    // The font has no star: the word says it.
    line << fileName(path) << (unsaved() ? " - unsaved" : "");
    const sf::Vector2i pixel = cursorPixel();
    // The area can be larger than the level, so being inside it is not enough: column, row and
    // pixel are left out beside or above the level.
    if (view.inArea(mouse) && pixel.x >= 0 && pixel.y >= 0 && pixel.x < doc.width() && pixel.y < doc.height()) {
        const sf::Vector2i cell = cursorCell();
        line << "  col " << cell.x << " row " << cell.y << "  x " << pixel.x << " y " << pixel.y;
    }
    line << "  " << MarkerCatalog::entry(palette.chosen()).name << "  " << zoomName(view.zoom());
    const std::string said = statusMessage();
    if (!said.empty()) {
        line << "  -  " << said;
    }
    return line.str();
}

void LevelEditor::draw(sf::RenderTarget& target, const sf::View& picture) {
    target.setView(view.camera(picture));
    const sf::Vector2f topLeft = view.topLeft;
    // The size is divided by the scale because the camera shows more level when zoomed out: at a
    // scale of 0.5 the area covers twice its own width in level pixels.
    const sf::FloatRect visible(topLeft.x, topLeft.y, kArea.width / view.scale(), kArea.height / view.scale());
    scene.draw(target, visible);
    drawGrid(target, visible);
    drawMarks(target);
    drawProof(target);

    // From here positions are picture pixels again, independent of scroll and zoom. Later calls
    // cover earlier ones, so the question lies over the palette and status line, and the help over
    // everything.
    target.setView(picture);
    if (!errorText.empty()) {
        drawText(target, font, "This source has a mistake: nothing can be edited until it is mended", kQuestionSize,
                 {kStatusMargin * 2.f, kAreaHeight / 3.f}, MenuText::kClash);
        drawText(target, font, errorText, kStatusSize, {kStatusMargin * 2.f, kAreaHeight / 3.f + 40.f},
                 MenuText::kWhite);
    }
    palette.draw(target);
    drawStatus(target);
    drawQuestion(target);
    help.draw(target, font);
}

void LevelEditor::drawGrid(sf::RenderTarget& target, sf::FloatRect visible) const {
    if (doc.width() <= 0) {
        return;
    }
    const int cell = LevelSource::kCellSize;
    const float right = std::min(visible.left + visible.width, static_cast<float>(doc.width()));
    const float bottom = std::min(visible.top + visible.height, static_cast<float>(doc.height()));
    // A level lower than the area stands on its foot: nothing is above the level's top to mark out.
    const float top = std::max(visible.top, 0.f);
    // Every two vertices form one line, so they must be added in pairs. Collecting them first lets
    // the whole grid go out in one draw call.
    sf::VertexArray lines(sf::Lines);
    // Starts at the column under the left edge, or at 0 when the view begins left of the level, so
    // only lines in sight are built however long the level is.
    for (int column = std::max(0, columnAt(visible.left)); LevelSource::columnX(column) <= right; ++column) {
        const float x = static_cast<float>(LevelSource::columnX(column));
        lines.append({{x, top}, kGridLine});
        lines.append({{x, bottom}, kGridLine});
    }
    // The first row may be negative, because the grid's origin can lie below the view's top. Lines
    // that would fall above the level are skipped inside the loop.
    for (int row = rowAt(visible.top); row * cell + LevelSource::kGridTop <= bottom; ++row) {
        const float y = static_cast<float>(LevelSource::rowY(row));
        if (y < 0.f) {
            continue;
        }
        lines.append({{visible.left, y}, kGridLine});
        lines.append({{right, y}, kGridLine});
    }
    target.draw(lines);
}

void LevelEditor::drawMarks(sf::RenderTarget& target) const {
    // Outlines stay a few picture pixels thick at every zoom.
    const float pixel = 1.f / view.scale();
    const float cell = static_cast<float>(LevelSource::kCellSize);
    if (selection) {
        const int first = std::min(selection->x, selection->y);
        const int last = std::max(selection->x, selection->y);
        // Both ends belong to the selection, hence the added one: marking from column 7 back to
        // column 4 gives 7 - 4 + 1 = 4 columns.
        sf::RectangleShape band({cell * static_cast<float>(last - first + 1), static_cast<float>(doc.height())});
        band.setPosition(static_cast<float>(LevelSource::columnX(first)), 0.f);
        band.setFillColor(kSelectionFill);
        target.draw(band);
    }
    if (drag == Drag::Fill || drag == Drag::EraseRectangle) {
        const sf::Vector2i here = cursorCell();
        // The corners are sorted because the drag may go in any direction. They come from the same
        // two cells that releaseButton() passes on, so the preview follows what a release would
        // act on.
        const sf::Vector2i low(std::min(here.x, dragCell.x), std::min(here.y, dragCell.y));
        const sf::Vector2i high(std::max(here.x, dragCell.x), std::max(here.y, dragCell.y));
        sf::RectangleShape box(
            {cell * static_cast<float>(high.x - low.x + 1), cell * static_cast<float>(high.y - low.y + 1)});
        box.setPosition(static_cast<float>(LevelSource::columnX(low.x)), static_cast<float>(LevelSource::rowY(low.y)));
        box.setFillColor(kPreviewFill);
        box.setOutlineColor(drag == Drag::Fill ? MenuText::kGold : kProblemColour);
        // The view scales everything drawn, so the thickness is given in level units: at a scale
        // of 0.5 pixel is 2, the outline is 4 units, and it appears 2 picture pixels thick.
        box.setOutlineThickness(kPreviewOutline * pixel);
        target.draw(box);
    }
    // A hidden block is invisible in the game, and the level maker must still see where it is.
    for (const LevelMarker& marker : doc.markers()) {
        if (marker.kind != MarkerKind::HiddenOneUp) {
            continue;
        }
        sf::RectangleShape box({cell, cell});
        box.setPosition(static_cast<float>(marker.x), static_cast<float>(marker.y));
        box.setFillColor(kPreviewFill);
        box.setOutlineColor(MenuText::kStone);
        // SFML draws a negative thickness inwards, so the outline stays within the block's own
        // cell.
        box.setOutlineThickness(-kPreviewOutline * pixel);
        target.draw(box);
    }
    for (const LevelProblem& problem : found) {
        const sf::FloatRect at = boxOf(problem);
        sf::RectangleShape box({at.width, at.height});
        box.setPosition(at.left, at.top);
        box.setFillColor(sf::Color::Transparent);
        box.setOutlineColor(kProblemColour);
        box.setOutlineThickness(kProblemOutline * pixel);
        target.draw(box);
    }
}

void LevelEditor::drawProof(sf::RenderTarget& target) const {
    const float pixel = 1.f / view.scale();
    // A stale proof stays in sight, faded: it says where the level was finishable before the change.
    const sf::Uint8 alpha = proofStale() ? kStaleAlpha : 255;
    if (search.state == ProofSearch::State::Found) {
        sf::Color colour = kProofColour;
        colour.a = alpha;
        const float size = kProofDot * pixel;
        sf::RectangleShape dot({size, size});
        // With its origin in the middle, the dot is centred on the path's point instead of hanging
        // below and to the right of it.
        dot.setOrigin(size / 2.f, size / 2.f);
        dot.setFillColor(colour);
        for (std::size_t i = 0; i < search.path.size(); i += kStepsPerProofDot) {
            dot.setPosition(search.path[i]);
            target.draw(dot);
        }
    } else if (search.state == ProofSearch::State::Stuck) {
        const float cell = static_cast<float>(LevelSource::kCellSize);
        sf::RectangleShape band({cell, static_cast<float>(doc.height())});
        // The column is worked out as in readProof(), so the band stands at the column the message
        // names.
        band.setPosition(static_cast<float>(LevelSource::columnX(columnAt(search.furthest.x))), 0.f);
        sf::Color fill = kProblemColour;
        // The fill is kept thin so the level shows through: 255 / 3 = 85 for a current result, 90
        // / 3 = 30 for a stale one.
        fill.a = static_cast<sf::Uint8>(alpha / 3);
        band.setFillColor(fill);
        band.setOutlineColor(kProblemColour);
        band.setOutlineThickness(-kProblemOutline * pixel);
        target.draw(band);
    }
}

void LevelEditor::drawStatus(sf::RenderTarget& target) const {
    sf::RectangleShape back({kPictureWidth, kStatusHeight});
    back.setPosition(0.f, kAreaHeight);
    back.setFillColor(kStatusBack);
    target.draw(back);
    // An open question replaces the problem's text in statusMessage(), so the warning colour is
    // held back until the line really shows the problem.
    const bool onProblem = problemAtCursor().has_value() && question == Question::None;
    drawText(target, font, statusLine(), kStatusSize, {kStatusMargin, kAreaHeight + kStatusMargin / 2.f},
             onProblem ? MenuText::kClash : MenuText::kWhite);
}

void LevelEditor::drawQuestion(sf::RenderTarget& target) const {
    if (question == Question::None) {
        return;
    }
    sf::RectangleShape panel({kQuestionWidth, kQuestionHeight});
    panel.setPosition((kPictureWidth - kQuestionWidth) / 2.f, (kAreaHeight - kQuestionHeight) / 2.f);
    panel.setFillColor(MenuText::kPanel);
    panel.setOutlineColor(MenuText::kGold);
    panel.setOutlineThickness(kPreviewOutline);
    target.draw(panel);
    const std::string said = statusMessage();
    // The question in two lines: what happened, then the keys.
    const std::size_t colon = said.find(": ");
    const sf::Vector2f at = panel.getPosition() + sf::Vector2f(kStatusMargin * 2.f, kStatusMargin * 2.f);
    // The split is at the first colon followed by a space, so a time such as 14:05 in the recovery
    // question stays whole. If there were no such colon, substr() would return the full text and
    // the second line would be left out.
    drawText(target, font, said.substr(0, colon), kQuestionSize, at, MenuText::kWhite);
    if (colon != std::string::npos) {
        drawText(target, font, said.substr(colon + 2), kQuestionSize, at + sf::Vector2f(0.f, kQuestionHeight / 2.f),
                 MenuText::kGold);
    }
}
