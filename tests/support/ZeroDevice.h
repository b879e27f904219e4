#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A device that reads as endless zeros, for the checks that a file of the player's may be a link to one. Where the
// tests may make device nodes (as root, who could also rename or replace the system's own /dev/zero through a faulty
// save), it is a node of the zero device made in `folder`, so that a fault harms only the test's copy; elsewhere it
// is /dev/zero itself, which the tests' user cannot change.
inline std::string zeroDevice(const std::filesystem::path& folder) {
    constexpr unsigned kMemoryDevices = 1;  // the kernel's memory devices: 1:5 is zero
    constexpr unsigned kZero = 5;
    const std::filesystem::path node = folder / "zero-device";
    if (::geteuid() == 0 && ::mknod(node.c_str(), S_IFCHR | 0666, makedev(kMemoryDevices, kZero)) == 0) {
        return node.string();
    }
    return "/dev/zero";
}

}  // namespace testing_support
