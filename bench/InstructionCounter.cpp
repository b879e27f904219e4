/*
 * Owns one kernel counter descriptor, opened in the constructor and closed in the destructor; if
 * the open fails, the descriptor stays at -1, the reason is kept and reads give 0.
 */
#include "InstructionCounter.h"

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InstructionCounter::InstructionCounter() {
    perf_event_attr attributes{};
    attributes.size = sizeof attributes;
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
    // User space only, so the count needs no privilege; this thread only (no inherit), on whichever processor.
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    // Pid 0 with processor -1 follows the calling thread wherever it runs; the next -1 means no
    // event group.
    const long opened = syscall(SYS_perf_event_open, &attributes, 0, -1, -1, PERF_FLAG_FD_CLOEXEC);
    if (opened < 0) {
        reason = std::string("perf_event_open: ") + std::strerror(errno);
        return;
    }
    descriptor = static_cast<int>(opened);
}

InstructionCounter::~InstructionCounter() {
    if (descriptor >= 0) {
        close(descriptor);
    }
}

std::uint64_t InstructionCounter::read() const {
    std::uint64_t count = 0;
    // A failed or short read also gives 0.
    if (descriptor < 0 || ::read(descriptor, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) {
        return 0;
    }
    return count;
}
