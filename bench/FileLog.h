#pragma once

#include <set>
#include <string>

// Records the files that the program opens for reading while recording is on, so the floors are built from the
// files the game really reads rather than from a list kept by hand. The image, font and sound decoders all open
// their files through the C library's fopen, and the game's reader of outside files through open(2): this program
// interposes both.
class FileLog {
public:
    static void start();
    // Stops recording; the distinct paths opened since start().
    static std::set<std::string> stop();
    // Opens since start(), counting every open (not only distinct files).
    static int opens();
};
