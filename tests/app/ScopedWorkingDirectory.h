#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Runs the enclosed code from a fresh, empty directory (so there is no Assets/ folder) and returns to the
// repository afterwards, removing the directory.
class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory() : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellimor-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            directory = pattern;
            std::filesystem::current_path(directory);
        }
    }
    ~ScopedWorkingDirectory() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    bool entered() const { return !directory.empty(); }

private:
    std::filesystem::path previous;
    std::filesystem::path directory;
};
