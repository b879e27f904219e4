/*
 * Keeps applied edits below done_ and undone ones from it on, so undo and redo only move that
 * boundary.
 */
#include "editor/EditStack.h"

#include "editor/LevelDocument.h"

#include <utility>

bool EditStack::perform(LevelDocument& document, LevelEdit edit) {
    if (edit.empty()) {
        return false;
    }
    // Saved after three edits, then two undone: saved_ is 3, done_ 1. The resize below drops the
    // saved state, so a later count of 3 must not match.
    if (savedKnown_ && saved_ > done_) {
        savedKnown_ = false;
    }
    edits_.resize(done_);
    document.apply(edit);
    edits_.push_back(std::move(edit));
    ++done_;
    return true;
}

bool EditStack::undo(LevelDocument& document) {
    if (!canUndo()) {
        return false;
    }
    --done_;
    document.revert(edits_[done_]);
    return true;
}

bool EditStack::redo(LevelDocument& document) {
    if (!canRedo()) {
        return false;
    }
    document.apply(edits_[done_]);
    ++done_;
    return true;
}

void EditStack::markSaved() {
    saved_ = done_;
    savedKnown_ = true;
}
