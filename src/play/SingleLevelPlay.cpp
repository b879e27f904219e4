/*
 * Ignores `paused` when the level reads its file; otherwise the base class decides from it.
 */
#include "play/SingleLevelPlay.h"

WayOfPlaying::Restart SingleLevelPlay::restart(bool paused) const {
    return readsItsFile ? Restart::ReadAgain : WayOfPlaying::restart(paused);
}
