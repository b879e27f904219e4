#pragma once

#include "play/WayOfPlaying.h"

// The editor's test play: the edited level with lives, as the game plays it, but the restart action reads it again
// from its file in play or paused, for the maker changes it between tries. Leaving the level in any way but a lost
// life ends the test play, which the game sees.
class TestPlay final : public WayOfPlaying {
public:
    Restart restart(bool paused) const override;
    bool skipOffered() const override { return false; }  // the maker is trying the level, not getting past it
};
