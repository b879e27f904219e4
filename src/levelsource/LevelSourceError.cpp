#include "levelsource/LevelSourceError.h"

LevelSourceError::LevelSourceError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line), message_(message) {}
