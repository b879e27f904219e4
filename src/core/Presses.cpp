/*
 * Tells a new press from a spent one by comparing its stamp with the one stored when that command
 * was last taken.
 */
#include "core/Presses.h"

bool Presses::take(Input::Press press) {
    if (!waiting(press)) {
        return false;
    }
    taken[press] = record->stamps[press];
    return true;
}

bool Presses::waiting(Input::Press press) const {
    return record->pressedNow(press) && taken[press] != record->stamps[press];
}

void Presses::takeAll() {
    for (int press = 0; press < Input::kPressCount; ++press) {
        take(static_cast<Input::Press>(press));
    }
}
