#pragma once

#include <iostream>
#include <string>

// How every tool of the project ends and reports: the same exit statuses for the same kinds of trouble, and each
// complaint one line on standard error that starts with the tool's name and then the file it concerns.
namespace ToolExit {

constexpr int kOk = 0;            // done; for a check, nothing wrong (warnings allowed)
constexpr int kContentFault = 1;  // a mistake in a source (named with its file and line), or a check that failed
constexpr int kFileFault = 2;     // a file or folder that cannot be read or written
constexpr int kUsage = 64;        // a wrong command line; the usage is printed

inline void report(const char* tool, const std::string& message) {
    std::cerr << tool << ": " << message << "\n";
}

}  // namespace ToolExit
