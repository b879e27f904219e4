#pragma once

#include "core/Input.h"

#include <cstdint>

// The screens' side of the input record's one-press commands: a reader asks whether a command was pressed for this
// step and not yet taken, and takes it, so that a press acts once, on one screen. The record itself is only read;
// what was taken is kept here, and only for the step it was pressed for: between two steps nothing in it matters.
class Presses {
public:
    explicit Presses(const Input& record) : record(&record) {}

    // True, once, when `press` was made for the record's step and no reader has taken it; the press is then taken.
    bool take(Input::Press press);
    // Whether `take` would give true, without taking the press.
    bool waiting(Input::Press press) const;
    // Takes every press of the step: what answers the options screen's "press the new key" does nothing else.
    void takeAll();

    const Input& input() const { return *record; }

private:
    const Input* record;
    std::uint64_t taken[Input::kPressCount] = {};  // the stamp of each command's press taken last, 0 for none
};
