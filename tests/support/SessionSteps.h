#pragma once

#include "session/Session.h"

#include <cstdint>
#include <functional>

namespace testsupport {

// A minute of game time: how long a test waits for anything a game should reach.
constexpr std::uint64_t kPatience = 240 * 60;

// Steps `session` until `reached` holds, at most `patience` steps; false if it never does.
inline bool stepUntil(Session& session, const std::function<bool()>& reached, std::uint64_t patience = kPatience) {
    for (std::uint64_t i = 0; i < patience; ++i) {
        if (reached()) {
            return true;
        }
        session.step();
    }
    return reached();
}

}  // namespace testsupport
