#pragma once

#include "settings/Settings.h"

// What the window is told so that the game's frames keep time with the display: vertical sync, a frame limit, or
// neither, from the player's choice and the display's refresh rate. The game's rules never see it: they run in
// whole steps of measured time, however the frames come (see Game::frame).
class FramePacing {
public:
    // A rate that cannot be told (a virtual display reports none) or that no monitor has is taken as this.
    static constexpr double kUnknownRate = 60.0;  // Hz
    static constexpr double kLowestRate = 20.0;   // Hz: slower than any monitor a game is played on
    static constexpr double kHighestRate = 1000.0;
    // Under vertical sync the frame limit stands this far above the display's rate, rounded up: inert while the
    // sync holds, a cap when it does not.
    static constexpr unsigned kSyncLimitMargin = 1;  // frames a second

    struct Plan {
        bool verticalSync = false;
        unsigned frameLimit = 0;  // frames a second at most; 0: no limit
        bool operator==(const Plan& other) const {
            return verticalSync == other.verticalSync && frameLimit == other.frameLimit;
        }
        bool operator!=(const Plan& other) const { return !(*this == other); }
    };

    // The window's settings for `mode` on a display of `displayHertz` (0 or anything implausible: unknown).
    static Plan plan(Settings::FramePacing mode, double displayHertz);
    // `hertz` when a monitor could have that rate, else kUnknownRate.
    static double plausibleRate(double hertz);
};
