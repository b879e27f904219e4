#pragma once

#include <string>

// Answers the program's questions for its working folder from memory while on. Building a level asks the system
// for the working folder at every picture an item names (the texture cache keys its pictures by absolute path),
// which the least work of a build would not do: the floors that stand for that least work build with the memo on.
// The C library's getcwd is what both the game and the standard library's filesystem ask; this program interposes
// it, and passes every call through while the memo is off.
class WorkingFolderMemo {
public:
    // Remembers the working folder now and answers with it from then on.
    static void start();
    static void stop();
    // Questions answered from memory since start().
    static long answered();
};
