/*
 * Gives the same restart answer whether paused or not, so the parameter stays unnamed.
 */
#include "play/TestPlay.h"

WayOfPlaying::Restart TestPlay::restart(bool) const {
    return Restart::ReadAgain;
}
