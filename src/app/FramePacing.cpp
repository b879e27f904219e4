#include "app/FramePacing.h"

#include <cmath>

double FramePacing::plausibleRate(double hertz) {
    // NaN fails both comparisons and is unknown too.
    return hertz >= kLowestRate && hertz <= kHighestRate ? hertz : kUnknownRate;
}

FramePacing::Plan FramePacing::plan(Settings::FramePacing mode, double displayHertz) {
    const double rate = plausibleRate(displayHertz);
    Plan plan;
    switch (mode) {
    case Settings::FramePacing::VerticalSync:
        // Whether the sync holds cannot be asked of the window library, and many setups do not honour it (a virtual
        // display, a driver told to ignore it, some compositors). So the limit always stands a little above the
        // display's rate as a safety net. While the sync holds, each frame waits for the display's refresh, which
        // comes later than the limit's time: the limit never delays a frame, and rounding up keeps it so at a rate
        // like 59.94 or 143.86 Hz (a limit even slightly below the rate would make a frame miss its refresh again
        // and again). When the sync does not hold, the limit caps the frames at one a second above the rate. A
        // probe of the first frames' intervals that switched to the plain limit could save that one frame a second,
        // but it judges wrongly on a busy machine or behind a compositor that queues frames, and the net caps the
        // frames either way.
        plan.verticalSync = true;
        plan.frameLimit = static_cast<unsigned>(std::ceil(rate)) + kSyncLimitMargin;
        break;
    case Settings::FramePacing::FrameLimit:
        // The game's own clock: the nearest whole rate (the library takes whole frames a second).
        plan.frameLimit = static_cast<unsigned>(std::lround(rate));
        break;
    case Settings::FramePacing::Off:
        break;
    }
    return plan;
}
