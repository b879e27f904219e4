// Makes the replay of the shipped world played through from the title to the victory screen: "start game", then at
// each level the input of that level's committed proof (tests/playthrough/replays/world/), from the step the level
// began on in the proof to its end, put into the world's game from the step the level begins on there. The game is
// a windowless session that plays the world as the real game does; its recorder writes the replay, which names
// every level it passes through. Fails when the game does not reach the victory (a proof that no longer holds in
// the world's flow).
// Usage: pellimor_make_world_replay OUT.replay   (from the repository root)

#include "core/Globals.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/YouWin.h"
#include "session/Session.h"
#include "world/World.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

namespace {

constexpr int kUsage = 64;
constexpr std::uint64_t kLongest = std::uint64_t{SimulationStep::kStepsPerSecond} * 60 * 30;
constexpr std::uint64_t kVictoryShown = SimulationStep::kStepsPerSecond;  // the victory screen held a second

// A level's input from the step it began on: the record as it stood then, and the changes after, counted from it.
struct LevelInput {
    Input atStart;
    std::vector<Replay::Step> steps;
};

// The proof of `level`, played in a game of its own to find the step its level began on.
bool readProof(const World::Entry& level, LevelInput& out) {
    // The first level's proof is the benchmark's search's; the others' lie beside the world's replay.
    const std::string name = std::filesystem::path(level.file).stem().string();
    const std::string proof = name == "1-1" ? "tests/playthrough/replays/1-1-solved.replay"
                                            : "tests/playthrough/replays/world/" + name + ".replay";
    Replay::ReadResult loaded = Replay::load(proof, level.file);
    if (!loaded.replay) {
        std::cerr << "pellimor_make_world_replay: " << loaded.error << std::endl;
        return false;
    }
    std::uint64_t begun = 0;
    {
        Session session(nullptr, level.file);
        ReplayPlayer player(*loaded.replay);
        begun = session.playBack(player, [] { return currentLevel == mainGame; });
    }
    for (const Replay::Step& step : loaded.replay->steps) {
        if (step.step < begun) {
            Replay::apply(step.changes, out.atStart);
        } else {
            out.steps.push_back({step.step - begun, step.changes});
        }
    }
    // Presses are for their step alone; none is held into the level.
    std::fill(std::begin(out.atStart.stamps), std::end(out.atStart.stamps), 0);
    out.atStart.padChoose = false;
    return true;
}

// Presses "start game", then plays each level's proof from the step the level begins; records all of it.
class Splicer final : public StepHook {
public:
    Splicer(std::map<std::string, LevelInput> levels, ReplayRecorder& recorder)
        : levels(std::move(levels)), recorder(recorder) {}

    void beforeStep(std::uint64_t step, Input& input) override {
        if (step == kStartPress) {
            input.press(Input::MenuChoose);
        }
        const bool inLevel = currentLevel == mainGame;
        if (inLevel && !playing) {
            playing = &levels.at(mainGame->levelFile);
            begun = step;
            next = 0;
            Replay::apply(Replay::differences(input, playing->atStart), input);
        }
        if (!inLevel) {
            playing = nullptr;
        }
        while (playing != nullptr && next < playing->steps.size() && playing->steps[next].step + begun <= step) {
            if (playing->steps[next].step + begun == step) {
                Replay::apply(playing->steps[next].changes, input);
            }
            ++next;
        }
        recorder.beforeStep(step, input);
    }
    void afterStep(std::uint64_t step, const Input& input) override { recorder.afterStep(step, input); }
    bool levelEntered(const std::string& levelHash) override { return recorder.levelEntered(levelHash); }

private:
    static constexpr std::uint64_t kStartPress = 10;
    std::map<std::string, LevelInput> levels;
    ReplayRecorder& recorder;
    const LevelInput* playing = nullptr;
    std::uint64_t begun = 0;
    std::size_t next = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pellimor_make_world_replay OUT.replay" << std::endl;
        return kUsage;
    }
    std::ostream quiet(nullptr);
    const World world = World::shipped(quiet);
    std::map<std::string, LevelInput> levels;
    for (const World::Entry& level : world.levels) {
        if (!level.playable() || !readProof(level, levels[level.file])) {
            return 1;
        }
    }
    ReplayRecorder recorder(Replay::hashFile(world.levels.front().file));
    Session session(nullptr, world.levels.front().file);
    session.playWorld(world);
    Splicer splicer(std::move(levels), recorder);
    session.stepHook = &splicer;
    std::uint64_t shown = 0;
    while (session.stepsRun < kLongest && shown < kVictoryShown) {
        session.step();
        if (currentLevel == youWin) {
            ++shown;
        }
    }
    if (currentLevel != youWin) {
        std::cerr << "pellimor_make_world_replay: the world's game ended at " << Replay::describe(Session::outcome())
                  << std::endl;
        return 1;
    }
    std::string error;
    if (!recorder.finish(Session::outcome(), argv[1], error)) {
        std::cerr << "pellimor_make_world_replay: " << error << std::endl;
        return 1;
    }
    std::cout << argv[1] << ": " << session.stepsRun << " steps, " << recorder.recorded().laterLevels.size() + 1
              << " levels" << std::endl;
    return 0;
}
