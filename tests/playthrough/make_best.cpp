// Makes a stored best run for a level, as the game itself would keep it: from the title down to the time attack
// button, chosen, then the hero stands for WAIT_STEPS steps and runs right (holding Right) until the results screen
// opens. The run is played through a game without window or sound and offered to the level's personal bests in
// FOLDER, which write it as they write every best; the file is then loaded and checked through the rules as the game
// does at start-up. Prints the best file's path and the run's time in steps. For a level where running right from
// the start reaches the pole (tests/playthrough/best_save_killed.sh).
// Usage: pellimor_make_best LEVEL.png WAIT_STEPS FOLDER   (from the repository root)

#include "replay/ReplayPlayer.h"
#include "session/BestRunCheck.h"
#include "session/Session.h"
#include "timeattack/PersonalBests.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr int kUsage = 64;
// Long enough for any run of a level where holding Right reaches the pole; the game stops at the results screen.
constexpr std::uint64_t kLongest = std::uint64_t{SimulationStep::kStepsPerSecond} * 60 * 10;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pellimor_make_best LEVEL.png WAIT_STEPS FOLDER\n";
        return kUsage;
    }
    const std::string level = std::filesystem::absolute(argv[1]).string();
    const std::uint64_t wait = std::stoull(argv[2]);
    const std::string folder = argv[3];

    Replay input;
    input.levelHash = Replay::hashFile(level);
    input.steps = Session::timeAttackOpening();
    input.steps.push_back({input.steps.size() + wait, {{Replay::Field::Right, 1, 0}}});
    input.stepCount = kLongest;

    PersonalBests bests(folder, input.levelHash);
    std::optional<BestRun> kept;
    {
        Session session(nullptr, level);
        session.timeAttack->keepRun = [&](std::uint64_t runSteps, const Replay& run) {
            kept = BestRun{runSteps, run};
            return bests.offer(*kept, std::cerr);
        };
        ReplayPlayer player(input);
        session.playBack(player, [&] { return kept.has_value(); });
    }
    if (!kept || !bests.saved()) {
        std::cerr << "pellimor_make_best: " << (kept ? "the run was not saved" : "the run never reached the results")
                  << std::endl;
        return 1;
    }

    PersonalBests stored(folder, input.levelHash);
    stored.load([&](const BestRun& run) { return BestRunCheck::check(level, run.runSteps, run.replay).problem; },
                std::cerr);
    if (!stored.best() || stored.best()->runSteps != kept->runSteps) {
        std::cerr << "pellimor_make_best: the saved run does not load back" << std::endl;
        return 1;
    }
    std::cout << stored.path() << ' ' << kept->runSteps << std::endl;
    return 0;
}
