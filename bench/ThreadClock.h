#pragma once

// The CPU time of the calling thread alone. The game runs helpers of its own beside the main thread (the music's
// decoding thread above all), whose work lands at moments of their own: a process clock adds a few milliseconds of
// it to a measurement of two or three, differently in every run. Every figure the benchmark takes of the game is
// the main thread's.
class ThreadClock {
public:
    // Nanoseconds of CPU this thread has used, user and system.
    static double nanos();
};
