#pragma once

#include "play/WayOfPlaying.h"

// One level played alone with lives, as the shipped level is played. A level of the player's own (`readsItsFile`)
// is one being made: the restart action, in play or paused, reads it again from its file.
class SingleLevelPlay final : public WayOfPlaying {
public:
    explicit SingleLevelPlay(bool readsItsFile) : readsItsFile(readsItsFile) {}

    Restart restart(bool paused) const override;

private:
    bool readsItsFile;
};
