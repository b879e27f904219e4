#pragma once

#include "editor/LevelEdit.h"

#include <cstddef>
#include <vector>

class LevelDocument;

// Undo (Ctrl+Z) and redo (Ctrl+Y) for a level being edited, as far back as the session goes. Each entry is the
// LevelEdit that made the change, so undoing it puts back exactly the markers it took away. A new change after some
// undos drops the changes that could have been redone. The saved mark tells the editor whether the level on the disk
// is the one on the screen: undoing back to it counts as unchanged.
class EditStack {
public:
    // Applies `edit` to `document` and keeps it; false, and nothing kept, for an edit that changes nothing.
    bool perform(LevelDocument& document, LevelEdit edit);
    // False when there is nothing to undo or redo.
    bool undo(LevelDocument& document);
    bool redo(LevelDocument& document);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < edits_.size(); }
    // The edit undo() would take back and the one redo() would apply again, null when there is none: the editor's
    // picture changes with exactly those markers.
    const LevelEdit* nextUndo() const { return canUndo() ? &edits_[done_ - 1] : nullptr; }
    const LevelEdit* nextRedo() const { return canRedo() ? &edits_[done_] : nullptr; }

    // The level as it stands is the one on the disk now.
    void markSaved();
    bool hasUnsavedChanges() const { return !savedKnown_ || saved_ != done_; }

private:
    std::vector<LevelEdit> edits_;
    std::size_t done_ = 0;    // edits applied, from the first; the rest can be redone
    std::size_t saved_ = 0;   // how many were applied when the level was last saved (or opened)
    bool savedKnown_ = true;  // false once the saved state was in a dropped redo branch: no undo reaches it
};
