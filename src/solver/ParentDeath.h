#pragma once

#include <sys/types.h>

// A process of the editor's proof ends with the process that started it: the `--solve` child with the editor, and
// every copy the search forks with the copy it was forked from, so a killed editor takes the whole chain down
// (each death kills the next). Linux sends the signal when the parent's thread that started the child ends; the
// editor and the search start their children from their main thread, which lives as long as they do.
class ParentDeath {
public:
    // Asks for this process to be killed when `parent` ends. False when `parent` has ended already (this process
    // was handed on to another before the ask took hold): the caller then ends at once, as the signal would have.
    static bool follow(pid_t parent);
};
