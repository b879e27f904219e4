#pragma once

#include "ToneEvent.h"

#include <string>
#include <vector>

// Everything needed to render one audio file of the game: its name (the file is NAME.ogg), its notes, and how
// loud its loudest moment ends up.
struct Composition {
    std::string name;
    std::vector<ToneEvent> events;
    double peak = 0.8;     // loudest sample as a fraction of full scale, after mixing
    double seconds = 0.0;  // at least this long; music ends on its last bar line even if the bar is quiet
    bool loops = false;    // played over and over, so it must begin and end in silence
};
