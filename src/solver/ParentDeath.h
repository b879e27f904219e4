#pragma once

#include <sys/types.h>

// The editor's proof ends with the process that started it: the `--solve` child with the editor, so a killed editor
// takes its search down. Linux sends the signal when the parent's thread that started the child ends; the editor
// starts its proofs from its main thread, which lives as long as it does.
class ParentDeath {
public:
    // Asks for this process to be killed when `parent` ends. False when `parent` has ended already (this process
    // was handed on to another before the ask took hold): the caller then ends at once, as the signal would have.
    static bool follow(pid_t parent);
};
