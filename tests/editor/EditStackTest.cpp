// Undo and redo of every kind of change, and the saved mark.

#include "editor/EditStack.h"

#include "editor/LevelDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kShippedSource = std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level";

// Reads the file again on each call, so a test can change the level it gets without touching
// another test's.
LevelDocument shipped() {
    std::ifstream in(kShippedSource);
    return LevelDocument(LevelSource::parse(in));
}

// One row of the table. The edit is planned from the document handed in, not stored ready-made,
// because what it removes depends on what stands in the level at that moment. The same row
// therefore works on an untouched level and on one that earlier rows have changed.
struct Change {
    const char* what;
    std::function<LevelEdit(const LevelDocument&)> plan;
};

// One change of every kind, each at a place of the shipped level where it replaces something.
const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"grid item over a block", [](const LevelDocument& d) { return d.placeGrid(MarkerKind::Brick, 10, 7); }},
        {"pipe over two ground cells", [](const LevelDocument& d) { return d.placeGrid(MarkerKind::PipeBig, 3, 11); }},
        {"object", [](const LevelDocument& d) { return d.placeObject(MarkerKind::Torvik, 2000, 575); }},
        {"pole moved", [](const LevelDocument& d) { return d.placeObject(MarkerKind::Pole, 10560, 129); }},
        {"erase at a pixel",
         [](const LevelDocument& d) {
             return d.eraseAt({1340, 620});
         }},
        {"fill a rectangle",
         [](const LevelDocument& d) {
             // Columns 70 to 80 and rows 3 to 8, both ends included: 66 cells in one edit, which
             // must still undo as one step.
             return d.fillCells(MarkerKind::Stair, {70, 3}, {80, 8});
         }},
        {"erase a rectangle",
         [](const LevelDocument& d) {
             return d.eraseCells({25, 10}, {60, 12});
         }},
        {"paste a stretch", [](const LevelDocument& d) { return d.paste(d.copyColumns(159, 200), 20); }},
    };
    return table;
}

TEST(EditStackTest, EveryChangeUndoneAndRedoneGivesTheSameText) {
    // A fresh level and an empty stack for each row, so one undo and one redo must exhaust the
    // stack. The second call returning false shows that a change is one step however many markers
    // it moved.
    for (const Change& change : changes()) {
        LevelDocument level = shipped();
        EditStack stack;
        const std::string before = level.text();
        ASSERT_TRUE(stack.perform(level, change.plan(level))) << change.what;
        const std::string after = level.text();
        EXPECT_NE(after, before) << change.what;

        EXPECT_TRUE(stack.undo(level)) << change.what;
        EXPECT_EQ(level.text(), before) << change.what;
        EXPECT_FALSE(stack.undo(level)) << change.what;
        EXPECT_TRUE(stack.redo(level)) << change.what;
        EXPECT_EQ(level.text(), after) << change.what;
        EXPECT_FALSE(stack.redo(level)) << change.what;
    }
}

TEST(EditStackTest, AllChangesInARowUndoBackToTheStartInOrder) {
    LevelDocument level = shipped();
    EditStack stack;
    // Holds the text before the first change and after each one: eight changes give nine texts.
    std::vector<std::string> texts{level.text()};
    for (const Change& change : changes()) {
        ASSERT_TRUE(stack.perform(level, change.plan(level))) << change.what;
        texts.push_back(level.text());
    }
    // The last text is the level as it stands, so the walk back starts one before it. Each undo
    // must land on the next older text, the eighth on the opened level.
    for (auto text = texts.rbegin() + 1; text != texts.rend(); ++text) {
        ASSERT_TRUE(stack.undo(level));
        EXPECT_EQ(level.text(), *text);
    }
    // Now the level stands at the first text, so the walk forward starts at the second.
    for (auto text = texts.begin() + 1; text != texts.end(); ++text) {
        ASSERT_TRUE(stack.redo(level));
        EXPECT_EQ(level.text(), *text);
    }
}

TEST(EditStackTest, ANewChangeAfterUndosDropsTheRedoBranch) {
    LevelDocument level = shipped();
    EditStack stack;
    stack.perform(level, level.placeObject(MarkerKind::Glumpet, 700, 600));
    stack.perform(level, level.placeObject(MarkerKind::Glumpet, 800, 600));
    stack.undo(level);
    EXPECT_TRUE(stack.canRedo());
    EXPECT_TRUE(stack.perform(level, level.placeObject(MarkerKind::Torvik, 900, 575)));
    EXPECT_FALSE(stack.canRedo());
    // The pixel lies 10 right of and 10 below the marker of the second Glumpet, which the undo
    // took away and the Torvik must not bring back.
    EXPECT_FALSE(level.at({810, 610}).has_value());
    EXPECT_FALSE(stack.perform(level, LevelEdit{})) << "an empty edit is no change";
    // Two undos take back the Torvik and the first Glumpet. A third step would mean that the empty
    // edit or the dropped Glumpet was still on the stack.
    EXPECT_TRUE(stack.undo(level));
    EXPECT_TRUE(stack.undo(level));
    EXPECT_FALSE(stack.canUndo());
}

TEST(EditStackTest, TheSavedMarkFollowsUndoAndRedo) {
    LevelDocument level = shipped();
    EditStack stack;
    EXPECT_FALSE(stack.hasUnsavedChanges()) << "as opened";
    stack.perform(level, level.placeObject(MarkerKind::Glumpet, 700, 600));
    EXPECT_TRUE(stack.hasUnsavedChanges());
    stack.undo(level);
    EXPECT_FALSE(stack.hasUnsavedChanges()) << "undone back to the opened level";
    stack.redo(level);
    // Moves the mark from the opened level to the level with the Glumpet, so from here on being
    // back at the opened level counts as unsaved.
    stack.markSaved();
    EXPECT_FALSE(stack.hasUnsavedChanges());
    stack.undo(level);
    EXPECT_TRUE(stack.hasUnsavedChanges()) << "undone past the save";
    stack.redo(level);
    EXPECT_FALSE(stack.hasUnsavedChanges()) << "redone back to the save";

    // The saved level lies on a branch a new change drops: no undo or redo reaches it again.
    stack.undo(level);
    // The Torvik takes the place of the saved Glumpet as the first change. Undoing it gives the
    // opened level, which is no longer the saved one.
    stack.perform(level, level.placeObject(MarkerKind::Torvik, 900, 575));
    stack.undo(level);
    EXPECT_TRUE(stack.hasUnsavedChanges());
}

// The saved mark is known again after every save, and lost only with the branch that held the saved level: a new
// change after undoing past the save leaves the stack as many edits deep as at the save, but not the saved ones.
TEST(EditStackTest, ASaveMakesTheMarkKnownAndOnlyADroppedSaveLosesIt) {
    LevelDocument level = shipped();
    EditStack stack;
    const auto glumpetAt = [&](int x) { return level.placeObject(MarkerKind::Glumpet, x, 600); };
    ASSERT_TRUE(stack.perform(level, glumpetAt(700)));
    stack.markSaved();
    stack.undo(level);
    ASSERT_TRUE(stack.perform(level, glumpetAt(800)));
    EXPECT_TRUE(stack.hasUnsavedChanges()) << "as deep as the save, on another branch";
    stack.undo(level);
    EXPECT_TRUE(stack.hasUnsavedChanges()) << "the opened level is not the saved one";
    stack.redo(level);
    EXPECT_TRUE(stack.hasUnsavedChanges());

    // Saved again: the mark is known, and undoing back to it counts as unchanged once more.
    stack.markSaved();
    EXPECT_FALSE(stack.hasUnsavedChanges());
    stack.undo(level);
    EXPECT_TRUE(stack.hasUnsavedChanges());
    stack.redo(level);
    EXPECT_FALSE(stack.hasUnsavedChanges()) << "redone back to the new save";

    // Saved below the top of the stack: a new change there drops only the edits above the save, so the mark stays
    // reachable by undo.
    ASSERT_TRUE(stack.perform(level, glumpetAt(900)));
    ASSERT_TRUE(stack.perform(level, glumpetAt(1000)));
    stack.undo(level);
    stack.undo(level);
    stack.markSaved();
    ASSERT_TRUE(stack.perform(level, glumpetAt(1100)));
    EXPECT_FALSE(stack.canRedo());
    EXPECT_TRUE(stack.hasUnsavedChanges());
    stack.undo(level);
    EXPECT_FALSE(stack.hasUnsavedChanges()) << "undone back to a save the new change did not drop";
}

}  // namespace
