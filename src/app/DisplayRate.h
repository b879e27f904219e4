#pragma once

#include <SFML/Window/Window.hpp>

// The refresh rate of the monitor a window is shown on, read from the X server's screen configuration (RandR): the
// window library does not tell it.
class DisplayRate {
public:
    // The rate in Hz of a video mode with these timings (dot clock in Hz, total pixels of a line and lines of a
    // frame); 0 when they do not say, as a virtual display's zeros.
    static double ofMode(unsigned long dotClock, unsigned lineTotal, unsigned frameTotal, bool interlaced,
                         bool doubleScan);
    // The rate of the monitor under the window's middle, or of the first lit one; 0 when it cannot be told (no
    // display, no RandR, a monitor without timings).
    static double of(const sf::Window& window);
};
