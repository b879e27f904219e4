#include "solver/ProofCommand.h"

#include "core/AtomicFile.h"
#include "solver/LevelSolver.h"
#include "solver/ParentDeath.h"
#include "world/LevelFile.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

namespace {

constexpr int kExitRan = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

// A process id has at most this many digits (Linux caps them near 4 million; a pid_t holds ten).
constexpr std::size_t kMaxParentDigits = 9;

// The editor that started this process, as it named itself; the parent found now when it did not (or named itself
// in a way no process id is written).
pid_t parentToFollow() {
    const char* named = std::getenv(ProofCommand::kParentVariable);
    const std::string digits = named != nullptr ? named : "";
    if (digits.empty() || digits.size() > kMaxParentDigits ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return ::getppid();
    }
    return static_cast<pid_t>(std::stol(digits));
}

bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    return AtomicFile().write(path, text, error);
}

}  // namespace

bool ProofCommand::asked(int argc, const char* const* argv) {
    return argc >= 2 && std::strcmp(argv[1], kOption) == 0;
}

int ProofCommand::run(int argc, const char* const* argv, std::ostream& out) {
    // Nobody is left to read the answer: a search now would only take the machine's time.
    if (!ParentDeath::follow(parentToFollow())) {
        return kExitError;
    }
    if (argc != 5 || !asked(argc, argv) || std::strcmp(argv[3], kOutOption) != 0) {
        out << "error usage: pellimor " << kOption << " LEVEL " << kOutOption << " REPLAY" << std::endl;
        return kExitUsage;
    }
    const std::string level = argv[2];
    const std::string replayFile = argv[4];
    // A level the game cannot read would be searched as an empty one, and the hero's fall reported as the end.
    if (std::string reason; !LevelFile::canRead(level, reason)) {
        out << "error " << reason << std::endl;
        return kExitError;
    }
    const LevelSolver::Result result = LevelSolver::solve(level, kBudgetSeconds);
    if (!result.error.empty()) {
        out << "error " << result.error << std::endl;
        return kExitError;
    }
    if (!result.found) {
        out << "stuck " << result.furthest.x << ' ' << result.furthest.y << ' ' << result.seconds << std::endl;
        return kExitRan;
    }
    // The path is what the editor draws: the way found, played back through the game's rules.
    Replay::Outcome outcome;
    bool reachedPole = false;
    const std::vector<sf::Vector2f> path = LevelSolver::play(level, result.replay, outcome, reachedPole);
    std::ostringstream replayText;
    result.replay.write(replayText);
    std::ostringstream pathText;
    for (const sf::Vector2f& at : path) {
        pathText << at.x << ' ' << at.y << '\n';
    }
    std::string error;
    if (!writeFile(replayFile, replayText.str(), error) ||
        !writeFile(replayFile + kPathSuffix, pathText.str(), error)) {
        out << "error cannot write the proof: " << error << std::endl;
        return kExitError;
    }
    if (!reachedPole) {
        out << "error the way found did not play back to the pole" << std::endl;
        return kExitError;
    }
    out << "found " << result.poleSteps << ' ' << result.seconds << std::endl;
    return kExitRan;
}
