// Makes the committed replays of the assists, one for each, by playing the shipped level in a windowless game the
// way a player would: "start game", then the pause menu's "assists", the assist turned on there, back to the game,
// and a stretch of play that costs the designed game its lives. The game's recorder writes each replay, the assists
// included from the step they came into force. Fails when a game does not end where its assist says it must.
// Usage: pellimor_make_assist_replays FOLDER   (from the repository root; writes FOLDER/invincible.replay and
// FOLDER/endless-lives.replay)

#include "core/Globals.h"
#include "core/Input.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/OptionsMenu.h"
#include "screens/PauseMenu.h"
#include "session/Session.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUsage = 64;
constexpr std::uint64_t kLongest = std::uint64_t{SimulationStep::kStepsPerSecond} * 60 * 5;
constexpr std::uint64_t kSecond = SimulationStep::kStepsPerSecond;

// One thing the player does, step after step until it says it is done.
using Action = std::function<bool(Input& input)>;

Action press(Input::Press which) {
    return [which](Input& input) {
        input.press(which);
        return true;
    };
}

// The pause key, pressed and let go as a player's key is.
std::vector<Action> tapPause() {
    return {[](Input& input) {
                input.keys[KeyCode::Escape] = true;
                input.press(Input::Pause);
                return true;
            },
            [](Input& input) {
                input.keys[KeyCode::Escape] = false;
                return true;
            }};
}

Action hold(int key, bool held) {
    return [key, held](Input& input) {
        input.keys[key] = held;
        return true;
    };
}

Action wait(std::uint64_t steps) {
    auto left = std::make_shared<std::uint64_t>(steps);
    return [left](Input&) { return (*left)-- == 0; };
}

// Until the hero is in the level, alive and unpaused: a new life's play has begun.
Action untilPlaying() {
    return [](Input&) {
        return currentLevel == mainGame && mainGame->player.alive && !mainGame->paused && !mainGame->player.levelEnd;
    };
}

void add(std::vector<Action>& to, const std::vector<Action>& actions) {
    to.insert(to.end(), actions.begin(), actions.end());
}

// A menu press, then a step without one.
void menu(std::vector<Action>& to, Input::Press which, int times = 1) {
    for (int i = 0; i < times; ++i) {
        to.push_back(press(which));
        to.push_back(wait(1));
    }
}

// From the title into the level, then the pause menu's assists page with the focus on `row`, which is chosen; then
// back to the game.
std::vector<Action> turnOn(int row) {
    std::vector<Action> actions;
    actions.push_back(wait(10));
    menu(actions, Input::MenuChoose);  // "start game"
    actions.push_back(untilPlaying());
    actions.push_back(wait(kSecond / 2));
    add(actions, tapPause());
    actions.push_back(wait(2));
    menu(actions, Input::MenuDown, PauseMenu::Assists);
    menu(actions, Input::MenuChoose);
    menu(actions, Input::MenuDown, row);
    menu(actions, Input::MenuChoose);
    menu(actions, Input::MenuBack);
    add(actions, tapPause());
    actions.push_back(wait(2));
    return actions;
}

// Drives the game through `actions` and records all of it.
class Driver final : public StepHook {
public:
    Driver(std::vector<Action> actions, ReplayRecorder& recorder) : actions(std::move(actions)), recorder(recorder) {}

    void beforeStep(std::uint64_t step, Input& input) override {
        if (next < actions.size() && actions[next](input)) {
            ++next;
        }
        recorder.beforeStep(step, input);
    }
    void afterStep(std::uint64_t step, const Input& input) override { recorder.afterStep(step, input); }
    bool levelEntered(const std::string& levelHash) override { return recorder.levelEntered(levelHash); }
    bool done() const { return next >= actions.size(); }

private:
    std::vector<Action> actions;
    std::size_t next = 0;
    ReplayRecorder& recorder;
};

struct Recording {
    const char* file;
    std::vector<Action> actions;
    int livesAtTheEnd;  // the game must end in the level with this many lives
};

bool make(const Recording& recording, const std::string& folder) {
    ReplayRecorder recorder(Replay::hashFile(MainGame::kLevelFile));
    Session session(nullptr, MainGame::kLevelFile);
    Driver driver(recording.actions, recorder);
    session.stepHook = &driver;
    while (session.stepsRun < kLongest && !driver.done()) {
        session.step();
    }
    const Replay::Outcome outcome = Session::outcome();
    if (!driver.done() || outcome.screen != "main-game" || outcome.lives != recording.livesAtTheEnd) {
        std::cerr << "pellimor_make_assist_replays: " << recording.file << " ended at " << Replay::describe(outcome)
                  << std::endl;
        return false;
    }
    std::string error;
    if (!recorder.finish(outcome, (std::filesystem::path(folder) / recording.file).string(), error)) {
        std::cerr << "pellimor_make_assist_replays: " << error << std::endl;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pellimor_make_assist_replays FOLDER" << std::endl;
        return kUsage;
    }
    // Invincible: a long run to the right, through the level's first enemies and against its first pipes.
    std::vector<Action> invincible = turnOn(OptionsMenu::InvincibleRow);
    invincible.push_back(hold(KeyCode::Right, true));
    invincible.push_back(wait(20 * kSecond));
    invincible.push_back(hold(KeyCode::Right, false));
    invincible.push_back(wait(kSecond));

    // Lives that never run out: the level started again from the pause menu, a life lost each time, more times
    // than the lives a game starts with.
    std::vector<Action> endless = turnOn(OptionsMenu::EndlessLivesRow);
    for (int loss = 0; loss <= Pemble::kStartLives; ++loss) {
        endless.push_back(untilPlaying());
        endless.push_back(wait(kSecond / 2));
        add(endless, tapPause());
        endless.push_back(wait(2));
        menu(endless, Input::MenuDown, PauseMenu::Restart);
        menu(endless, Input::MenuChoose);
    }
    endless.push_back(untilPlaying());
    endless.push_back(wait(kSecond));

    const Recording recordings[] = {{"invincible.replay", invincible, Pemble::kStartLives},
                                    {"endless-lives.replay", endless, 1}};
    for (const Recording& recording : recordings) {
        if (!make(recording, argv[1])) {
            return 1;
        }
    }
    return 0;
}
