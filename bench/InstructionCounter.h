#pragma once

#include <cstdint>
#include <string>

// Instructions the calling thread runs in user space, from the processor's own counter through the kernel's
// perf_event_open, where the kernel offers it (a virtual machine often has no counter to give). A count of
// instructions does not move with the machine's load or its clock speed, so two costs compared in it are compared
// in work alone. Counts on the thread that made the counter only.
class InstructionCounter {
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool available() const { return descriptor >= 0; }
    // Why there is no count, in a few words (the kernel's answer); empty when there is one.
    const std::string& whyNot() const { return reason; }
    // Instructions since the counter was made; 0 when there is no counter.
    std::uint64_t read() const;

private:
    int descriptor = -1;
    std::string reason;
};
