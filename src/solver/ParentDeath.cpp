#include "solver/ParentDeath.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

bool ParentDeath::follow(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never refused for a valid signal
    // The parent may have ended between the fork and the ask; the signal is then never sent.
    return ::getppid() == parent;
}
