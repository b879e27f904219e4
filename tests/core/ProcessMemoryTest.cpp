#include "core/ProcessMemory.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The lines named are added up, whatever their place; others, and names only at the start of a longer one, are not.
TEST(ProcessMemory, AddsUpTheNamedLinesOfAFile) {
    testing_support::TemporaryFolder folder("pellimor-memory");
    const std::string file = (folder.path / "status").string();
    std::ofstream(file) << "Name:\tpellimor\nVmRSS:\t   1200 kB\nVmPTE:\t      48 kB\nVmRSSExtra:\t 7 kB\n"
                        << "Private_Dirty:   300 kB\n";
    const struct {
        std::initializer_list<const char*> names;
        std::uint64_t kilobytes;
    } cases[] = {
        {{"VmRSS:"}, 1200},
        {{"VmRSS:", "VmPTE:"}, 1248},
        {{"Private_Dirty:", "VmPTE:"}, 348},
        {{"VmSwap:"}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProcessMemory::kilobytesIn(file.c_str(), c.names), c.kilobytes) << *c.names.begin();
    }
    EXPECT_EQ(ProcessMemory::kilobytesIn((folder.path / "missing").c_str(), {"VmRSS:"}), 0u);
}

// Touching 64 MB of new memory shows in the resident set and its peak.
TEST(ProcessMemory, SeesMemoryThisProcessTouches) {
    constexpr std::size_t kBytes = std::size_t{64} << 20;
    // Half of it: the totals are read before and after, and meanwhile the kernel may take back some of the process's
    // other pages (a machine that reclaims cold memory in the background took more than a megabyte in the time of a
    // sanitized run's memset), but never the 64 MB just written.
    constexpr std::uint64_t kAtLeastKilobytes = 32 * 1024;
    const std::uint64_t residentBefore = ProcessMemory::residentKilobytes();
    ASSERT_GT(residentBefore, 0u);

    const std::unique_ptr<char[]> block(new char[kBytes]);
    std::memset(block.get(), 1, kBytes);

    EXPECT_GE(ProcessMemory::residentKilobytes(), residentBefore + kAtLeastKilobytes);
    EXPECT_GE(ProcessMemory::peakResidentKilobytes(), ProcessMemory::residentKilobytes());
    EXPECT_EQ(block[kBytes - 1], 1);
}

}  // namespace
