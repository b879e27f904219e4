#pragma once

#include <stdexcept>
#include <string>

// A mistake in a level source, tied to the line that made it so the designer can jump straight there.
class LevelSourceError : public std::runtime_error {
public:
    LevelSourceError(int line, const std::string& message);

    int line() const { return line_; }
    const std::string& message() const { return message_; }

private:
    int line_;
    std::string message_;
};
