#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// Points XDG_DATA_HOME at a folder for the life of the object, so that the session reads its worlds and progress
// there, and puts the variable back after.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::filesystem::path& folder) {
        if (const char* value = std::getenv(kVariable)) {
            before = value;
        }
        setenv(kVariable, folder.c_str(), 1);
    }
    ~ScopedDataHome() {
        if (before) {
            setenv(kVariable, before->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }

private:
    static constexpr const char* kVariable = "XDG_DATA_HOME";
    std::optional<std::string> before;
};

}  // namespace testing_support
