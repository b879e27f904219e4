#pragma once

// The graphics driver's memory is the process's, never a game's. A game draws while its memory is current (its
// texts lay themselves out as they are drawn, and that is the game's), but the driver behind every OpenGL call may
// allocate with `new` too, for objects it keeps across frames and games: a driver written in C++ compiles the
// program for a new kind of draw, a software one compiles the draw itself. Kept in a game's memory, those would be
// put back by a restore and lost with the game. So every OpenGL and GLX function the graphics and window libraries
// call is defined here as well, in the program itself, which the dynamic linker prefers: each runs the driver's own
// function outside every game's memory (GameMemory::Outside). Functions the libraries look up at run time (the
// extensions: blending by parts, frame buffers) are not covered; the game draws into frame buffers only outside.
class OutsideGraphics {
public:
    // The number of functions that are run outside; calling it keeps their definitions in every program.
    static int functions();
};
