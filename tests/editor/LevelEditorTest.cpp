// The level editor driven by scripted window events, without a window: placing at each zoom, erasing, filling,
// undo and redo, saving, leaving with and without changes, the help and its first-open hint, the recovery question,
// the live level check, and files that cannot be edited or saved.

#include "editor/LevelEditor.h"

#include "editor/EditorHint.h"
#include "levelsource/LevelChecker.h"
#include "levelsource/LevelSource.h"
#include "levelsource/MarkerCatalog.h"
#include "screens/MainGame.h"
#include "screens/MenuText.h"
#include "support/FileText.h"
#include "support/ProcessGroup.h"
#include "support/ScriptedEvents.h"
#include "support/TemporaryFolder.h"
#include "world/LevelTemplate.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace scripted_events;
using testing_support::TemporaryFolder;

namespace {

// The side of a grid cell in level pixels: 55, so column 8 starts at x 440 and its middle is taken
// at 440 + 27 = 467, the half being an integer division.
constexpr int kCell = LevelSource::kCellSize;
// What is left of the 768 pixel high picture for the level once the palette and the status line
// have their share. The points the tests click are worked out from it, so it has to agree with the
// area the editor gives its view.
constexpr float kAreaHeight = 768.f - LevelEditor::kPaletteHeight - LevelEditor::kStatusHeight;

int countOf(const LevelDocument& document, MarkerKind kind) {
    return static_cast<int>(std::count_if(document.markers().begin(), document.markers().end(),
                                          [&](const LevelMarker& marker) { return marker.kind == kind; }));
}

// Compares the marker's own pixel, not the area its picture covers. For a brick, stair or ground
// block that pixel is the cell's top left corner, so tests can pass columnX and rowY; a pipe's
// marker lies higher, at the pipe's top.
bool holds(const LevelDocument& document, MarkerKind kind, int x, int y) {
    return std::any_of(document.markers().begin(), document.markers().end(), [&](const LevelMarker& marker) {
        return marker.kind == kind && marker.x == x && marker.y == y;
    });
}

class LevelEditorTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so each starts with its own folder. Only
    // names are set here and no level file is written: an editor opened on this path starts from
    // the template unless the test puts a file there first. The folder for proofs and the game
    // binary stay unset; the tests that prove a level fill them in before open().
    LevelEditorTest() {
        path = (temporary.path / "mine.level").string();
        folders.recovery = (temporary.path / "recovery").string();
        folders.hint = (temporary.path / "state").string();
    }

    LevelEditor& open() {
        // The old editor has to go before the new one is built. With the assignment alone both
        // would be alive for a moment, sharing one level file and one recovery folder. A reference
        // returned by an earlier open() is dead from here on, so a test that opens twice must go
        // on with the new one.
        editor.reset();
        editor = std::make_unique<LevelEditor>(path, folders, log);
        return *editor;
    }

    void send(const sf::Event& event) { editor->handleEvent(event); }
    void send(const std::vector<sf::Event>& events) {
        for (const sf::Event& event : events) {
            send(event);
        }
    }
    void hold(sf::Keyboard::Key key) { send(keyEvent(true, key)); }
    void release(sf::Keyboard::Key key) { send(keyEvent(false, key)); }
    void tapKey(sf::Keyboard::Key key) { send(tap(key)); }
    // Ctrl goes down and comes up as key events of its own around the tap, as at a real keyboard.
    // A modifier sent with hold() stays down for the clicks and keys that follow until release(),
    // so each hold() needs its release().
    void withControl(sf::Keyboard::Key key) {
        hold(sf::Keyboard::LControl);
        tapKey(key);
        release(sf::Keyboard::LControl);
    }
    // The picture point over the middle of a cell with the camera as it starts at full zoom: the level's foot.
    static sf::Vector2i pointOfCell(int column, int row) {
        // The level row at the area's top when the camera stands on the level's foot. Taking it
        // away turns a level y into a picture y; x needs no such step because the camera starts at
        // the left edge. The result no longer fits once a test has scrolled or zoomed.
        const float startTop = static_cast<float>(LevelTemplate::kHeight) - kAreaHeight;
        return {column * kCell + kCell / 2,
                static_cast<int>(static_cast<float>(LevelSource::rowY(row) + kCell / 2) - startTop)};
    }
    // Press and release come at one point, which makes this a click and not a drag. The difference
    // matters most for the middle button, where a click picks a kind and a drag scrolls. The move
    // comes first so that the pointer is already there when the button goes down.
    void click(sf::Vector2i at, sf::Mouse::Button button = sf::Mouse::Left) {
        send(mouseMove(at.x, at.y));
        send(mouseButton(true, at.x, at.y, button));
        send(mouseButton(false, at.x, at.y, button));
    }
    // The pointer jumps from one end to the other in a single move, so this suits gestures that
    // depend on their two ends only, such as rectangles, column selection and scrolling. What the
    // drag means is decided by the modifier the caller holds down.
    void dragBetween(sf::Vector2i from, sf::Vector2i to, sf::Mouse::Button button) {
        send(mouseMove(from.x, from.y));
        send(mouseButton(true, from.x, from.y, button));
        send(mouseMove(to.x, to.y));
        send(mouseButton(false, to.x, to.y, button));
    }
    // Counts every entry below the folder, subfolders included. A folder that does not exist
    // counts as empty; without that check the directory iterator would throw, and several tests
    // ask before anything has been written there.
    std::size_t filesIn(const fs::path& folder) const {
        std::error_code ignored;
        if (!fs::exists(folder, ignored)) {
            return 0;
        }
        return static_cast<std::size_t>(
            std::distance(fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator()));
    }

    // Members are destroyed in reverse order, so the editor goes first, while the log it writes to
    // and the temporary folder with its files still exist. Keep the editor last.
    TemporaryFolder temporary;
    std::string path;
    LevelEditor::Folders folders;
    std::ostringstream log;
    std::unique_ptr<LevelEditor> editor;
};

struct ZoomCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    EditorView::Zoom zoom;
};

class LevelEditorZoomTest : public LevelEditorTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(LevelEditorZoomTest, AClickPlacesABrickInTheCellUnderThePointer) {
    LevelEditor& opened = open();
    // Zooming out keeps the level pixel at the given point, here the area's top left corner, but
    // the camera may not show past the level's foot. It is therefore pulled up until foot meets
    // foot, which is the start the numbers below count on.
    opened.view.setZoom(GetParam().zoom, {0.f, 0.f});
    opened.palette.choose(MarkerKind::Brick);
    // Worked out from the camera's start: the level's left edge, its foot at the area's foot.
    const float scale = GetParam().zoom == EditorView::Zoom::Full ? 1.f
                        : GetParam().zoom == EditorView::Zoom::Half
                            ? 0.5f
                            : 1024.f / static_cast<float>(opened.document().width());
    // The level's foot at the area's foot, at every zoom.
    const float top = static_cast<float>(LevelTemplate::kHeight) - kAreaHeight / scale;
    constexpr int kColumn = 7;
    constexpr int kRow = 6;
    // The cell's exact middle: column 7 gives 385 + 27.5 = 412.5. At half size that is picture x
    // 206.25, cut to 206. The cut moves the point by less than one picture pixel, and starting
    // from the middle keeps it inside the cell at the smaller scales too.
    const sf::Vector2f middle(LevelSource::columnX(kColumn) + kCell / 2.f, LevelSource::rowY(kRow) + kCell / 2.f);
    const sf::Vector2i at(static_cast<int>(middle.x * scale), static_cast<int>((middle.y - top) * scale));
    click(at);
    EXPECT_TRUE(holds(opened.document(), MarkerKind::Brick, LevelSource::columnX(kColumn), LevelSource::rowY(kRow)))
        << opened.statusLine();
    // The template holds no brick of its own, so a count of one also shows that the click did not
    // place a second brick elsewhere.
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Brick), 1);
    // The editor's drawn picture is kept beside the document and has to follow each edit.
    // Comparing the two counts catches an item that was added to or removed from only one of them;
    // other tests here repeat the check after erasing, undo and paste.
    EXPECT_EQ(opened.drawnMarkers(), opened.document().markers().size());
}

INSTANTIATE_TEST_SUITE_P(EveryZoom, LevelEditorZoomTest,
                         ::testing::Values(ZoomCase{"full", EditorView::Zoom::Full},
                                           ZoomCase{"half", EditorView::Zoom::Half},
                                           ZoomCase{"whole", EditorView::Zoom::Whole}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST_F(LevelEditorTest, ARightClickErasesWhatIsUnderThePointerAndAnObjectGoesAtThePixel) {
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::Glumpet);
    const sf::Vector2i at = pointOfCell(8, 9);
    click(at);
    ASSERT_EQ(countOf(opened.document(), MarkerKind::Glumpet), 1);
    // This refers to an element inside the document's own list, so it may be read only until the
    // next edit. The count asserted before it guarantees that the search finds something to refer
    // to.
    const LevelMarker& glumpet = *std::find_if(opened.document().markers().begin(), opened.document().markers().end(),
                                               [](const LevelMarker& m) { return m.kind == MarkerKind::Glumpet; });
    // The click is at 8 * 55 + 27 = 467, while the cell starts at 440. At full zoom with the
    // camera at the left edge, picture x and level x are the same number, so the two can be
    // compared directly.
    EXPECT_EQ(glumpet.x, at.x);  // at the pixel, not the cell
    // Two pixels right and down of the marker lies inside the Glumpet's picture, so this shows
    // that erasing goes by the picture and not by the marker's exact pixel.
    click(at + sf::Vector2i(2, 2), sf::Mouse::Right);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Glumpet), 0);

    // The template's ground under the start goes the same way.
    const int ground = countOf(opened.document(), MarkerKind::Floor);
    click(pointOfCell(3, 11), sf::Mouse::Right);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Floor), ground - 1);
    EXPECT_FALSE(holds(opened.document(), MarkerKind::Floor, LevelSource::columnX(3), LevelSource::rowY(11)));
    EXPECT_EQ(opened.drawnMarkers(), opened.document().markers().size());
}

TEST_F(LevelEditorTest, ShiftDragFillsARectangleAndShiftRightDragErasesIt) {
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::Stair);
    const int templateStairs = countOf(opened.document(), MarkerKind::Stair);  // the level's end has its own
    hold(sf::Keyboard::LShift);
    // The drag runs from the top right corner to the bottom left one, so the editor has to sort
    // the corners itself. Columns 3 to 6 and rows 4 to 6, both ends included, make 4 * 3 = 12
    // stairs.
    dragBetween(pointOfCell(6, 4), pointOfCell(3, 6), sf::Mouse::Left);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Stair), templateStairs + 4 * 3);
    EXPECT_TRUE(holds(opened.document(), MarkerKind::Stair, LevelSource::columnX(3), LevelSource::rowY(4)));
    EXPECT_TRUE(holds(opened.document(), MarkerKind::Stair, LevelSource::columnX(6), LevelSource::rowY(6)));
    // Each rectangle is one edit: one undo takes it all back.
    dragBetween(pointOfCell(4, 5), pointOfCell(5, 6), sf::Mouse::Right);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Stair), templateStairs + 12 - 4);
    // Shift comes up before the undo so that the shortcut is plain Ctrl+Z. The first undo brings
    // back the 2 * 2 stairs erased last, from 8 to 12, and the second takes away the whole filled
    // rectangle.
    release(sf::Keyboard::LShift);
    withControl(sf::Keyboard::Z);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Stair), templateStairs + 12);
    withControl(sf::Keyboard::Z);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Stair), templateStairs);
    EXPECT_EQ(opened.drawnMarkers(), opened.document().markers().size());
}

TEST_F(LevelEditorTest, AMainButtonDragLaysOneBlockPerCellItCrosses) {
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::Brick);
    const sf::Vector2i from = pointOfCell(2, 5);
    send(mouseMove(from.x, from.y));
    send(mouseButton(true, from.x, from.y));
    // Steps of 5 pixels from x 137 to 302 give about eleven moves inside each 55 pixel cell. The
    // drag enters columns 2, 3, 4 and 5, so four bricks must come out: the repeated moves within a
    // cell add nothing and no cell is passed over.
    for (int x = from.x; x <= pointOfCell(5, 5).x; x += 5) {
        send(mouseMove(x, from.y));
    }
    send(mouseButton(false, pointOfCell(5, 5).x, from.y));
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Brick), 4);
}

TEST_F(LevelEditorTest, UndoAndRedoFollowTheDocumentAndTheUnsavedMark) {
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::CoinQuestion);
    const std::size_t before = opened.document().markers().size();
    click(pointOfCell(4, 7));
    click(pointOfCell(5, 7));
    EXPECT_TRUE(opened.unsaved());
    EXPECT_NE(opened.title().find(" *"), std::string::npos);
    withControl(sf::Keyboard::Z);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::CoinQuestion), 1);
    EXPECT_EQ(opened.drawnMarkers(), opened.document().markers().size());
    withControl(sf::Keyboard::Z);
    EXPECT_EQ(opened.document().markers().size(), before);
    EXPECT_EQ(opened.drawnMarkers(), before);
    // The mark is not a record that something was once edited: undoing back to the state the level
    // was opened in clears it again.
    EXPECT_FALSE(opened.unsaved());
    // An undo with nothing left to take back must leave the document alone and must not disturb
    // the redo side either, since both coin blocks have to return with the two redos that follow.
    withControl(sf::Keyboard::Z);
    EXPECT_EQ(opened.document().markers().size(), before);  // nothing more to undo
    withControl(sf::Keyboard::Y);
    withControl(sf::Keyboard::Y);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::CoinQuestion), 2);
    EXPECT_EQ(opened.drawnMarkers(), opened.document().markers().size());
    // A plain Z or Y, without Ctrl, changes nothing.
    tapKey(sf::Keyboard::Z);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::CoinQuestion), 2);
}

TEST_F(LevelEditorTest, CtrlSWritesASourceThatReadsBackToTheSameMarkersAndItsImage) {
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::PipeSmall);
    click(pointOfCell(12, 10));
    opened.palette.choose(MarkerKind::Torvik);
    click(pointOfCell(15, 10));
    // Choosing from the palette changed nothing in the document; the two clicks did. They put in
    // one grid item, a pipe with a foot two cells wide, and one object at a free pixel, so that
    // both forms of the source are written and read back.
    withControl(sf::Keyboard::S);
    EXPECT_FALSE(opened.unsaved());
    EXPECT_EQ(opened.title().find('*'), std::string::npos);
    EXPECT_NE(opened.statusMessage().find("Saved"), std::string::npos) << opened.statusMessage();
    // The file is parsed from disk on its own, apart from the editor, and then compared by its
    // text. Equal text means that the markers, the width and the opening comment all survived the
    // save.
    std::ifstream in(path);
    const LevelDocument read(LevelSource::parse(in));
    EXPECT_EQ(read.text(), opened.document().text());
    EXPECT_EQ(read.markers().size(), opened.document().markers().size());
    EXPECT_TRUE(fs::exists(EditorFile::imagePathFor(path)));
}

// One answer to the leave question and its outcome: whether the editor then finishes and whether
// the level file exists afterwards. With changed false no key is sent at all, because the editor
// must finish without asking.
struct LeaveCase {
    const char* name;
    bool changed;
    sf::Keyboard::Key answer;  // Unknown: no question expected
    bool leaves;
    bool saved;
};

class LevelEditorLeaveTest : public LevelEditorTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LevelEditorLeaveTest, LeavingAsksOnlyWithUnsavedChanges) {
    const LeaveCase& leave = GetParam();
    for (const bool byCloseButton : {false, true}) {
        SCOPED_TRACE(byCloseButton ? "close button" : "Escape");
        // The save case leaves a file behind in its first round. Left there, it would make the
        // file check of the second round pass even if that round had saved nothing.
        fs::remove(path);
        LevelEditor& opened = open();
        if (leave.changed) {
            click(pointOfCell(9, 3));
        }
        if (byCloseButton) {
            sf::Event closed;
            closed.type = sf::Event::Closed;
            send(closed);
        } else {
            tapKey(sf::Keyboard::Escape);
        }
        if (!leave.changed) {
            EXPECT_EQ(opened.question, LevelEditor::Question::None);
            EXPECT_TRUE(opened.finished());
            continue;
        }
        EXPECT_EQ(opened.question, LevelEditor::Question::Leave);
        EXPECT_FALSE(opened.finished());
        EXPECT_NE(opened.statusMessage().find("Unsaved changes: S to save and leave"), std::string::npos);
        // For the stay case this is a second Escape: the first asks the question, and this one
        // must close the question and leave the editor open with its edits.
        tapKey(leave.answer);
        EXPECT_EQ(opened.finished(), leave.leaves);
        EXPECT_EQ(fs::exists(path), leave.saved);
        EXPECT_EQ(opened.question, LevelEditor::Question::None);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LevelEditorLeaveTest,
                         ::testing::Values(LeaveCase{"unchanged", false, sf::Keyboard::Unknown, true, false},
                                           LeaveCase{"save_and_leave", true, sf::Keyboard::S, true, true},
                                           LeaveCase{"discard", true, sf::Keyboard::D, true, false},
                                           LeaveCase{"stay", true, sf::Keyboard::Escape, false, false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(LevelEditorTest, F1TogglesTheHelpAndTheHintGreetsOnlyTheFirstOpening) {
    LevelEditor& first = open();
    EXPECT_TRUE(first.hintDue);
    EXPECT_NE(first.statusLine().find("F1: keys and mouse"), std::string::npos);
    // The file written into this folder is what makes the greeting happen once. The second opening
    // below uses the same folder and finds it; another test's editor has a fresh folder and greets
    // again.
    EXPECT_TRUE(fs::exists(fs::path(folders.hint) / EditorHint::kFileName));
    EXPECT_FALSE(first.help.shown);
    tapKey(sf::Keyboard::F1);
    EXPECT_TRUE(first.help.shown);
    EXPECT_EQ(first.statusLine().find("F1: keys and mouse"), std::string::npos);
    tapKey(sf::Keyboard::F1);
    EXPECT_FALSE(first.help.shown);

    // This destroys the first editor, so from here on only the second may be used.
    LevelEditor& second = open();
    EXPECT_FALSE(second.hintDue);
    EXPECT_EQ(second.statusLine().find("F1: keys and mouse"), std::string::npos);
    // Escape closes the help before it leaves.
    tapKey(sf::Keyboard::F1);
    tapKey(sf::Keyboard::Escape);
    EXPECT_FALSE(second.help.shown);
    EXPECT_FALSE(second.finished());
}

TEST_F(LevelEditorTest, ASourceWithAMistakeOpensShowingItsLineAndNothingIsWritten) {
    const std::string bad = "# mine\nsize 2000 768\nglumpet oops 600\n";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the editor opens it. The mistake stands on the third line, a word where the x
    // belongs, which is why the error has to begin with 3.
    std::ofstream(path) << bad;
    LevelEditor& opened = open();
    EXPECT_FALSE(opened.editable());
    EXPECT_EQ(opened.errorText.rfind("3: ", 0), 0u) << opened.errorText;
    EXPECT_NE(opened.statusMessage().find("oops"), std::string::npos) << opened.statusMessage();
    click(pointOfCell(2, 2));
    withControl(sf::Keyboard::S);
    // Twice the recovery interval is more than enough for a copy if a change were waiting.
    // Together with the click and Ctrl+S before it, this tries each way of writing, and the checks
    // below find the source untouched, no image and no copy.
    opened.update(2.f * static_cast<float>(RecoveryCopy::kIntervalSeconds));
    EXPECT_TRUE(opened.document().markers().empty());
    EXPECT_FALSE(opened.unsaved());
    EXPECT_EQ(testing_support::readFile(path), bad);
    EXPECT_FALSE(fs::exists(EditorFile::imagePathFor(path)));
    EXPECT_EQ(filesIn(folders.recovery), 0u);
    tapKey(sf::Keyboard::Escape);
    EXPECT_TRUE(opened.finished());
}

TEST_F(LevelEditorTest, ALevelImageOpensReadOnlyAndSaysWhy) {
    path = (temporary.path / "1-1.png").string();
    // A copy in the temporary folder is opened, so that the game's own level file stays out of
    // reach of the test's click and Ctrl+S.
    fs::copy_file(MainGame::kLevelFile, path);
    LevelEditor& opened = open();
    EXPECT_FALSE(opened.editable());
    EXPECT_GT(opened.drawnMarkers(), 100u);
    EXPECT_NE(opened.statusMessage().find("Read-only"), std::string::npos);
    // The count is taken before the click and compared after it: a read-only level shows its
    // markers but takes no edit.
    const std::size_t before = opened.document().markers().size();
    click(pointOfCell(5, 3));
    withControl(sf::Keyboard::S);
    EXPECT_EQ(opened.document().markers().size(), before);
    EXPECT_NE(opened.statusMessage().find("Not saved: read-only"), std::string::npos) << opened.statusMessage();
}

// A picture that is no level: ground blocks one pixel row apart, 55 rows of them, so that every block overlaps the
// 54 beside it in its column, tens of thousands of findings. It opens read-only with their count and the first few
// marked, and a frame of it draws those few.
TEST_F(LevelEditorTest, APictureOfManyFindingsOpensReadOnlyWithTheirCountAndTheFirstMarked) {
    constexpr unsigned kWidth = 2000;
    sf::Image picture;
    picture.create(kWidth, LevelTemplate::kHeight, sf::Color::Transparent);
    for (unsigned y = 0; y < static_cast<unsigned>(kCell); ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            picture.setPixel(x, y, sf::Color::Black);
        }
    }
    path = (temporary.path / "photo.png").string();
    ASSERT_TRUE(picture.saveToFile(path));

    // The measured time takes in both opening, with its check of the whole picture, and drawing
    // one frame. Either would be slow if its work grew with all the findings and not with the few
    // that are listed. The steady clock is used because it never jumps.
    const auto started = std::chrono::steady_clock::now();
    LevelEditor& opened = open();
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1024, 768));
    opened.draw(target, target.getDefaultView());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_FALSE(opened.editable());
    // The 55 blocks that overlap in one column form 55 * 54 / 2 = 1485 pairs, and the picture is
    // wide enough for 36 whole columns of blocks. The count goes on past the end of the list,
    // which stops at kMaxListed.
    EXPECT_GT(opened.problemCount(), 10000u);
    EXPECT_EQ(opened.problems().size(), LevelChecker::kMaxListed);
    // What the opening said; the status line shows the finding under the pointer over it.
    EXPECT_NE(opened.message.find(std::to_string(opened.problemCount()) + " findings, the first 50 marked"),
              std::string::npos)
        << opened.message;
    EXPECT_LT(seconds, 2.0);
}

TEST_F(LevelEditorTest, ASaveThatFailsKeepsTheEditsAndSaysWhy) {
    // The folder is never created, so the file cannot be written. Opening still works, because a
    // path without a file starts from the template.
    path = (temporary.path / "no such folder" / "mine.level").string();
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::Brick);
    click(pointOfCell(6, 6));
    withControl(sf::Keyboard::S);
    EXPECT_EQ(opened.statusMessage().rfind("Not saved: ", 0), 0u) << opened.statusMessage();
    EXPECT_TRUE(opened.unsaved());
    EXPECT_TRUE(holds(opened.document(), MarkerKind::Brick, LevelSource::columnX(6), LevelSource::rowY(6)));
}

// The editor keeps its recovery copy only while the file lags behind the screen: a clean save removes the copy and
// leaves nothing waiting to be copied, and the next change starts it again; a save that fails keeps both.
TEST_F(LevelEditorTest, ACleanSaveRemovesTheRecoveryCopyAndLeavesNothingDue) {
    const float interval = static_cast<float>(RecoveryCopy::kIntervalSeconds);
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::Brick);
    click(pointOfCell(4, 6));
    opened.update(interval);
    ASSERT_EQ(filesIn(folders.recovery), 1u) << "copied after 30 seconds of a change";

    // This second change comes after the copy was made, so at the moment of saving there is both a
    // copy on disk and a change not yet copied. The save has to clear the two of them.
    click(pointOfCell(5, 6));
    withControl(sf::Keyboard::S);
    ASSERT_FALSE(opened.unsaved()) << opened.statusMessage();
    EXPECT_EQ(filesIn(folders.recovery), 0u) << "the save removed the copy";
    opened.update(interval);
    opened.update(interval);
    EXPECT_EQ(filesIn(folders.recovery), 0u) << "nothing was left waiting to be copied";

    click(pointOfCell(6, 6));
    // The wait is counted from the change itself: one second short of the interval there is no
    // copy yet, and the last second brings it. The two idle intervals before the change count for
    // nothing.
    opened.update(interval - 1.f);
    EXPECT_EQ(filesIn(folders.recovery), 0u);
    opened.update(1.f);
    EXPECT_EQ(filesIn(folders.recovery), 1u) << "a change after the save is copied again";
}

TEST_F(LevelEditorTest, ASaveThatFailsKeepsTheRecoveryCopyAndItsChangeDue) {
    const float interval = static_cast<float>(RecoveryCopy::kIntervalSeconds);
    path = (temporary.path / "no such folder" / "mine.level").string();
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::Brick);
    click(pointOfCell(4, 6));
    opened.update(interval);
    ASSERT_EQ(filesIn(folders.recovery), 1u);
    // The count asserted above is recursive and equals one, so the folder's first entry is the
    // copy itself and not a subfolder.
    const fs::path copy = fs::directory_iterator(folders.recovery)->path();

    click(pointOfCell(5, 6));
    withControl(sf::Keyboard::S);
    ASSERT_EQ(opened.statusMessage().rfind("Not saved: ", 0), 0u) << opened.statusMessage();
    EXPECT_TRUE(fs::exists(copy)) << "the copy is all there is of the edits";
    // The copy on disk still lacks the second brick. Only if the failed save left that change
    // waiting does this interval bring the copy up to the document's text.
    opened.update(interval);
    EXPECT_EQ(testing_support::readFile(copy), opened.document().text()) << "the change before the save is copied";
}

TEST_F(LevelEditorTest, ANewerRecoveryCopyIsOfferedAndYesOpensIt) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Y" : "N");
        LevelDocument level(LevelTemplate::make());
        std::ofstream(path) << level.text();
        // The file is older than any copy made now, whatever the file system's clock resolution.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        LevelDocument changed = level;
        EditStack stack;
        stack.perform(changed, changed.placeObject(MarkerKind::Glumpet, 700, 600));
        // Made with the same level path and recovery folder as the editor opened below, which is
        // how the editor comes to find it. The change is reported at time 0 and the update comes a
        // full interval later, so the copy is written at once.
        RecoveryCopy copy(path, folders.recovery, log);
        copy.changed(0.0);
        ASSERT_TRUE(copy.update(RecoveryCopy::kIntervalSeconds, changed));

        LevelEditor& opened = open();
        EXPECT_EQ(opened.question, LevelEditor::Question::Recovery);
        EXPECT_NE(opened.statusMessage().find("is newer than the file: Y to open it, N to keep the file"),
                  std::string::npos);
        click(pointOfCell(1, 1));  // the question waits for its keys
        // The file's text, not the copy's: until the question is answered the editor shows the
        // file, and the click on a cell has placed nothing.
        EXPECT_EQ(opened.document().text(), level.text());
        tapKey(yes ? sf::Keyboard::Y : sf::Keyboard::N);
        EXPECT_EQ(opened.question, LevelEditor::Question::None);
        EXPECT_EQ(opened.document().text(), yes ? changed.text() : level.text());
        // After Y the document holds the extra Glumpet, which the level file does not, so it
        // counts as unsaved. After N document and file agree.
        EXPECT_EQ(opened.unsaved(), yes);
        EXPECT_EQ(opened.drawnMarkers(), opened.document().markers().size());
    }
}

// Where two items of one layer overlap, the pointer picks and erases the one the editor draws in front, whichever
// was placed first and after the level is opened again: erasing what it picked uncovers what stood behind it.
TEST_F(LevelEditorTest, ThePointerPicksAndErasesTheItemDrawnInFront) {
    struct Order {
        const char* name;
        bool pipeFirst;
        bool reopened;
    };
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1024, 768));
    const auto drawnAt = [&](LevelEditor& editor, sf::Vector2i at) {
        // The pointer away from the pixel, so that its cell's frame does not cover it.
        send(mouseMove(900, 60));
        target.clear();
        // Draws a whole frame and reads one pixel back. The target has to be finished with
        // display() before its texture is copied, or the picture read may not be the one just
        // drawn.
        editor.draw(target, target.getDefaultView());
        target.display();
        return target.getTexture().copyToImage().getPixel(static_cast<unsigned>(at.x), static_cast<unsigned>(at.y));
    };
    for (const Order& order :
         {Order{"pipe placed first", true, false}, Order{"brick placed first", false, false},
          Order{"pipe placed first, reopened", true, true}, Order{"brick placed first, reopened", false, true}}) {
        SCOPED_TRACE(order.name);
        // The reopened orders save the level, so the file is removed to let each order start from
        // the bare template.
        fs::remove(path);
        LevelEditor& opened = open();
        // A big pipe standing in row 10 of columns 8 and 9, and a brick in the cell above its foot: inside the
        // pipe's picture, one item of the same layer over another.
        const auto placePipe = [&] {
            opened.palette.choose(MarkerKind::PipeBig);
            click(pointOfCell(8, 10));
        };
        const auto placeBrick = [&] {
            opened.palette.choose(MarkerKind::Brick);
            click(pointOfCell(8, 9));
        };
        if (order.pipeFirst) {
            placePipe();
            placeBrick();
        } else {
            placeBrick();
            placePipe();
        }
        ASSERT_EQ(countOf(opened.document(), MarkerKind::PipeBig), 1);
        ASSERT_EQ(countOf(opened.document(), MarkerKind::Brick), 1);
        // Reopening destroys the editor that opened refers to, so everything after this point goes
        // through the pointer, which is set to whichever editor is alive.
        LevelEditor* editing = &opened;
        if (order.reopened) {
            withControl(sf::Keyboard::S);
            editing = &open();
        }
        const sf::Vector2i at = pointOfCell(8, 9);
        const sf::Color shown = drawnAt(*editing, at);

        // A third kind is chosen first. Were the middle click to pick nothing, the choice would
        // still be the stair and the assertion below would stop the test.
        editing->palette.choose(MarkerKind::Stair);
        click(at, sf::Mouse::Middle);
        const MarkerKind picked = editing->palette.chosen();
        ASSERT_TRUE(picked == MarkerKind::PipeBig || picked == MarkerKind::Brick) << editing->statusMessage();
        click(at, sf::Mouse::Right);
        EXPECT_EQ(countOf(editing->document(), picked), 0);
        EXPECT_EQ(countOf(editing->document(), picked == MarkerKind::Brick ? MarkerKind::PipeBig : MarkerKind::Brick),
                  1)
            << "a click erases one item, the one it picks";
        // This ties picking to drawing. Had the click erased the item hidden behind, the one in
        // front would still cover the pixel and its colour would be unchanged; a new colour means
        // that the front item was the one picked.
        EXPECT_NE(drawnAt(*editing, at), shown) << "erased what the picture showed behind the other";
    }
}

TEST_F(LevelEditorTest, AMiddleClickPicksTheKindUnderThePointerAndAMiddleDragScrolls) {
    LevelEditor& opened = open();
    // A kind other than the ground is chosen beforehand, so that finding Floor afterwards can only
    // come from the middle click.
    opened.palette.choose(MarkerKind::HillBig);
    click(pointOfCell(3, 11), sf::Mouse::Middle);
    EXPECT_EQ(opened.palette.chosen(), MarkerKind::Floor);
    const float left = opened.view.topLeft.x;
    // Pulling the picture 200 pixels to the left moves the camera 200 to the right. The direction
    // matters: the camera starts at the level's left edge, so the opposite drag would be stopped
    // there and show no movement.
    dragBetween({600, 300}, {400, 300}, sf::Mouse::Middle);
    EXPECT_FLOAT_EQ(opened.view.topLeft.x, left + 200.f);
    EXPECT_EQ(opened.palette.chosen(), MarkerKind::Floor);  // a drag picks nothing
}

TEST_F(LevelEditorTest, TheWheelScrollsSidewaysZoomsWithCtrlAndPicksOverThePalette) {
    LevelEditor& opened = open();
    // Negative wheel steps move the camera right, two steps making two scroll steps from x 0. With
    // Ctrl the same direction zooms out by one step at a time, and over the palette, at y 740 near
    // the picture's foot, it moves on to the next item.
    send(mouseWheel(-2.f, 500, 300));
    EXPECT_FLOAT_EQ(opened.view.topLeft.x, 2.f * EditorView::kScrollStep);
    hold(sf::Keyboard::LControl);
    send(mouseWheel(-1.f, 500, 300));
    EXPECT_EQ(opened.view.zoom(), EditorView::Zoom::Half);
    send(mouseWheel(-1.f, 500, 300));
    EXPECT_EQ(opened.view.zoom(), EditorView::Zoom::Whole);
    send(mouseWheel(1.f, 500, 300));
    EXPECT_EQ(opened.view.zoom(), EditorView::Zoom::Half);
    release(sf::Keyboard::LControl);
    const std::size_t chosen = opened.palette.chosenIndex();
    send(mouseWheel(-1.f, 500, 740));
    EXPECT_EQ(opened.palette.chosenIndex(), chosen + 1);
    // Number keys count from one while the index counts from zero, so 3 chooses index 2; the left
    // bracket then steps back to index 1.
    tapKey(sf::Keyboard::Num3);
    EXPECT_EQ(opened.palette.chosenIndex(), 2u);
    tapKey(sf::Keyboard::LBracket);
    EXPECT_EQ(opened.palette.chosenIndex(), 1u);
}

TEST_F(LevelEditorTest, CopiedColumnsPasteAtThePointersColumn) {
    LevelEditor& opened = open();
    opened.palette.choose(MarkerKind::Brick);
    // The bricks stand in different rows and columns so that the paste has to keep both offsets:
    // columns 2 and 3 become 10 and 11, while rows 6 and 5 stay.
    click(pointOfCell(2, 6));
    click(pointOfCell(3, 5));
    hold(sf::Keyboard::LControl);
    // The drag runs along row 1, well above the bricks, yet both are copied: the selection takes
    // whole columns. Ctrl is still down when C is tapped, so one hold serves the selection and the
    // copy.
    dragBetween(pointOfCell(2, 1), pointOfCell(3, 1), sf::Mouse::Left);
    tapKey(sf::Keyboard::C);
    release(sf::Keyboard::LControl);
    EXPECT_EQ(countOf(opened.document(), MarkerKind::Brick), 2);  // the selecting drag placed nothing
    const sf::Vector2i target = pointOfCell(10, 1);
    send(mouseMove(target.x, target.y));
    withControl(sf::Keyboard::V);
    EXPECT_TRUE(holds(opened.document(), MarkerKind::Brick, LevelSource::columnX(10), LevelSource::rowY(6)));
    EXPECT_TRUE(holds(opened.document(), MarkerKind::Brick, LevelSource::columnX(11), LevelSource::rowY(5)));
    EXPECT_EQ(opened.drawnMarkers(), opened.document().markers().size());
}

TEST_F(LevelEditorTest, TheLevelCheckRunsAfterAnEditAndNamesAProblemUnderThePointer) {
    LevelEditor& opened = open();
    // A frame of zero seconds is enough to run the check, since it waits for the next frame and
    // not for time to pass. This gives the count to compare with before the edits.
    opened.update(0.f);
    const std::size_t before = opened.problems().size();
    // An enemy that starts inside a stair.
    opened.palette.choose(MarkerKind::Glumpet);
    // Twenty pixels back from the middle is 7 pixels inside the cell's top left corner. The
    // Glumpet therefore starts within the cell the stair fills next, and it stays there because a
    // grid item does not replace an object.
    const sf::Vector2i at = pointOfCell(9, 8) - sf::Vector2i(20, 20);
    click(at);
    opened.palette.choose(MarkerKind::Stair);
    click(pointOfCell(9, 8));
    EXPECT_EQ(opened.problems().size(), before);  // not before the frame
    opened.update(0.f);
    ASSERT_GT(opened.problems().size(), before);
    // One pixel inside the Glumpet, where the finding lies. The message is compared with the whole
    // list and not with one entry, because which finding is named there is not what the test
    // fixes.
    send(mouseMove(at.x + 1, at.y + 1));
    const std::string said = opened.statusMessage();
    EXPECT_TRUE(std::any_of(opened.problems().begin(), opened.problems().end(), [&](const LevelProblem& problem) {
        return problem.message == said;
    })) << said;
}

TEST_F(LevelEditorTest, ItDrawsIntoATargetOfThePicturesSize) {
    LevelEditor& opened = open();
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1024, 768));
    // With the help open the frame also goes through the drawing of the help. The two pixels
    // checked lie in the outer corners of the picture.
    tapKey(sf::Keyboard::F1);
    opened.draw(target, target.getDefaultView());
    target.display();
    const sf::Image picture = target.getTexture().copyToImage();
    // The sky at the top left, the palette's panel along the foot.
    EXPECT_GT(picture.getPixel(5, 5).b, 100);
    EXPECT_EQ(picture.getPixel(2, 767 - 2), MenuText::kPanel);
}

// At the whole width a level lower than the area stands on the area's foot: above it the picture stays empty, with
// no grid over the nothing there.
TEST_F(LevelEditorTest, AboveALevelLowerThanTheAreaNoGridIsDrawn) {
    LevelEditor& opened = open();
    opened.view.setZoom(EditorView::Zoom::Whole, {0.f, 0.f});
    const float levelTop = opened.view.pictureAt({0.f, 0.f}).y;
    // There must be an empty strip above the level for the test to mean anything; the row examined
    // is halfway up that strip.
    ASSERT_GT(levelTop, 2.f);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1024, 768));
    target.clear(sf::Color::Black);
    opened.draw(target, target.getDefaultView());
    target.display();
    const sf::Image picture = target.getTexture().copyToImage();
    const unsigned above = static_cast<unsigned>(levelTop) / 2;
    // The whole row is read because an upright grid line would cross it at single columns only.
    // Any pixel that is not the black the target was cleared to was drawn by the editor.
    for (unsigned x = 0; x < picture.getSize().x; ++x) {
        ASSERT_EQ(picture.getPixel(x, above), sf::Color::Black) << "x " << x << ", y " << above;
    }
}

}  // namespace

namespace {

// Runs the editor's frames until its proof has ended; the search runs in a child process of its own.
void untilProofEnds(LevelEditor& editor) {
    // The deadline keeps a search that never ends from hanging the tests. Running into it is no
    // failure here; the caller then finds the state still at Searching and fails with its own
    // message. Each round passes the editor as much time as it sleeps, so its seconds roughly
    // follow the real ones.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (editor.proof().state == ProofSearch::State::Searching && std::chrono::steady_clock::now() < deadline) {
        editor.update(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_F(LevelEditorTest, F5ProvesTheLevelAsItStandsAwayFromTheEditorAndAChangeMakesTheProofStale) {
    fs::copy_file(std::string(PELLIMOR_SOURCE_DIR) + "/tests/tools/solve/pit.level", path);
    // Both have to be set before open(), which hands the folders to the editor. The proof needs a
    // folder to write the level into and the game binary to run.
    folders.proof = (temporary.path / "proof").string();
    folders.gameBinary = PELLIMOR_GAME_BINARY;
    LevelEditor& editor = open();
    tapKey(sf::Keyboard::F5);
    ASSERT_EQ(editor.proof().state, ProofSearch::State::Searching) << editor.proof().error;
    // The editor goes on while the search runs: the status line counts the seconds, and an edit is taken.
    EXPECT_NE(editor.statusMessage().find("Searching... 0 s"), std::string::npos);
    editor.update(1.5f);
    // The seconds shown are whole ones, cut and not rounded: 1.5 passed in by the update reads as
    // 1.
    EXPECT_NE(editor.statusMessage().find("Searching... 1 s"), std::string::npos);
    EXPECT_FALSE(editor.proofStale());
    untilProofEnds(editor);
    ASSERT_EQ(editor.proof().state, ProofSearch::State::Found) << editor.proof().error;
    EXPECT_FALSE(editor.proof().path.empty());
    EXPECT_NE(editor.statusMessage().find("Finishable"), std::string::npos);
    // The proof read the level the editor shows.
    EXPECT_EQ(testing_support::readFile(fs::path(folders.proof) / LevelEditor::kProofLevelFile),
              editor.document().text());

    // An edit after the proof does not throw the result away but marks it as stale, since it was
    // found for the text written before.
    click(pointOfCell(2, 5));
    EXPECT_TRUE(editor.proofStale());
    EXPECT_NE(editor.statusMessage().find("stale"), std::string::npos);
}

TEST_F(LevelEditorTest, F5OnALevelWithoutAWayMarksTheColumnWhereTheAttemptsEnd) {
    fs::copy_file(std::string(PELLIMOR_SOURCE_DIR) + "/tests/tools/solve/high-wall.level", path);
    folders.proof = (temporary.path / "proof").string();
    folders.gameBinary = PELLIMOR_GAME_BINARY;
    LevelEditor& editor = open();
    tapKey(sf::Keyboard::F5);
    untilProofEnds(editor);
    // Stuck is an answer and not an error: the search ended without a way through, and the status
    // line tells how far the attempts came.
    ASSERT_EQ(editor.proof().state, ProofSearch::State::Stuck) << editor.proof().error;
    EXPECT_NE(editor.statusMessage().find("every attempt ended by column 4"), std::string::npos);
}

// Each way out of the editor while its proof searches: the keys pressed after an edit or none.
struct WayOut {
    const char* name;
    bool edited;
    // Pressed in order. Escape alone is enough while nothing has changed; after an edit it only
    // asks, and the second key is the answer.
    std::vector<sf::Keyboard::Key> keys;
};

class LevelEditorLeaving : public LevelEditorTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LevelEditorLeaving, LeavingEndsTheProofsWholeSearchAtOnce) {
    fs::copy_file(std::string(PELLIMOR_SOURCE_DIR) + "/tests/tools/solve/long-field.level", path);
    folders.proof = (temporary.path / "proof").string();
    folders.gameBinary = PELLIMOR_GAME_BINARY;
    LevelEditor& editor = open();
    tapKey(sf::Keyboard::F5);
    // Taken down now, because after leaving the proof reports -1 and the processes could no longer
    // be looked up.
    const pid_t group = editor.proof().group();
    ASSERT_GT(group, 0) << editor.proof().error;
    // Waits until a process of the group is really running. Without this the later check that none
    // is left could pass simply because the search had not started.
    ASSERT_TRUE(testing_support::within(std::chrono::seconds(10), [&] {
        editor.update(0.01f);
        return testing_support::runningIn(group) >= 1;
    })) << "the search's child does not run";
    if (GetParam().edited) {
        click(pointOfCell(2, 5));
    }
    for (const sf::Keyboard::Key key : GetParam().keys) {
        tapKey(key);
    }
    EXPECT_TRUE(editor.finished());
    EXPECT_EQ(editor.proof().state, ProofSearch::State::Idle);
    EXPECT_EQ(editor.proof().group(), -1);
    // The editor is still there: its leaving alone ended the search.
    EXPECT_TRUE(
        testing_support::within(std::chrono::seconds(3), [&] { return testing_support::runningIn(group) == 0; }))
        << testing_support::runningIn(group) << " left";
    // Only reached with processes left when the check above has failed. The negative number
    // addresses the whole process group, so that a failed test leaves no search running behind it.
    if (testing_support::runningIn(group) != 0) {
        ::kill(-group, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(WaysOut, LevelEditorLeaving,
                         ::testing::Values(WayOut{"Escape", false, {sf::Keyboard::Escape}},
                                           WayOut{"DiscardTheChanges", true, {sf::Keyboard::Escape, sf::Keyboard::D}},
                                           WayOut{"SaveAndLeave", true, {sf::Keyboard::Escape, sf::Keyboard::S}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEditorTest, ASearchKilledFromOutsideIsSaidSoWithinASecond) {
    fs::copy_file(std::string(PELLIMOR_SOURCE_DIR) + "/tests/tools/solve/long-field.level", path);
    folders.proof = (temporary.path / "proof").string();
    folders.gameBinary = PELLIMOR_GAME_BINARY;
    LevelEditor& editor = open();
    tapKey(sf::Keyboard::F5);
    const pid_t group = editor.proof().group();
    ASSERT_GT(group, 0) << editor.proof().error;
    ASSERT_TRUE(testing_support::within(std::chrono::seconds(10), [&] {
        editor.update(0.01f);
        return testing_support::runningIn(group) >= 1;
    })) << "the search's child does not run";
    EXPECT_NE(editor.statusMessage().find("Searching..."), std::string::npos);
    // A positive number signals only the process with that id, the leader of the group, and not
    // the group as a whole. The editor gets no notice from the test and has to find out through
    // its own updates.
    ASSERT_EQ(::kill(group, SIGKILL), 0);
    EXPECT_TRUE(testing_support::within(std::chrono::seconds(1), [&] {
        editor.update(0.01f);
        return editor.proof().state != ProofSearch::State::Searching;
    }));
    EXPECT_NE(editor.statusMessage().find("No proof: the search was killed by signal 9 (SIGKILL)"), std::string::npos)
        << editor.statusMessage();
    // The leader was killed, but whatever else ran in its group has to end as well, and without
    // the editor being left.
    EXPECT_TRUE(
        testing_support::within(std::chrono::seconds(3), [&] { return testing_support::runningIn(group) == 0; }))
        << testing_support::runningIn(group) << " left";
    if (testing_support::runningIn(group) != 0) {
        ::kill(-group, SIGKILL);
    }
}

TEST_F(LevelEditorTest, F5WithoutAFolderForTheProofSaysSo) {
    LevelEditor& editor = open();
    // The fixture leaves the proof's folder and the game binary unset, so the key must start
    // nothing: the state stays Idle and the status line gives the reason.
    tapKey(sf::Keyboard::F5);
    EXPECT_EQ(editor.proof().state, ProofSearch::State::Idle);
    EXPECT_NE(editor.statusMessage().find("No proof"), std::string::npos);
}

}  // namespace
