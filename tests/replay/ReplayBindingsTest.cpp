// A replay holds the game's actions, never keys: the same play under other bindings records the same file, and a
// file plays back the same whatever keys the player who watches it has chosen.

#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/ScreenFixture.h"
#include "settings/KeyNames.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <sstream>
#include <string>

using namespace screen_fixture;
using testing_support::GameHarness;
using K = sf::Keyboard;

namespace {

// Letters for everything: nothing of the defaults is left.
Bindings letters() {
    Bindings bindings;
    bindings.actions[Bindings::Left] = {{K::A, KeyNames::kNone}, KeyNames::kNone};
    bindings.actions[Bindings::Right] = {{K::D, KeyNames::kNone}, KeyNames::kNone};
    bindings.actions[Bindings::Jump] = {{K::W, KeyNames::kNone}, 3};
    bindings.actions[Bindings::Crouch] = {{K::S, KeyNames::kNone}, KeyNames::kNone};
    bindings.actions[Bindings::Pause] = {{K::P, KeyNames::kNone}, 9};
    bindings.actions[Bindings::Restart] = {{K::R, KeyNames::kNone}, KeyNames::kNone};
    return bindings;
}

struct Keys {
    int right, jump, pause;
};

// Starts the game from the title with the keyboard, runs right with two jumps, pauses and resumes, and runs on.
Replay playAndRecord(const Bindings& bindings, const Keys& keys) {
    GameHarness harness;
    harness.game().session()->settings.bindings = bindings;
    ReplayRecorder recorder(Replay::hashFile(MainGame::kLevelFile));
    harness.game().session()->stepHook = &recorder;
    const auto send = [&](bool pressed, int key) {
        sf::Event event;
        event.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
        event.key = {static_cast<sf::Keyboard::Key>(key), false, false, false, false};
        harness.game().handleEvent(event);
    };
    const auto tap = [&](int key, float heldSeconds) {
        send(true, key);
        harness.frames(stepsIn(heldSeconds), kStep);
        send(false, key);
        harness.frames(stepsIn(0.1f), kStep);
    };
    tap(K::Enter, 0.05f);
    harness.frames(stepsIn(3.2f), kStep);  // the lives screen
    send(true, keys.right);
    harness.frames(stepsIn(0.5f), kStep);
    tap(keys.jump, 0.3f);
    harness.frames(stepsIn(0.6f), kStep);
    tap(keys.jump, 0.1f);
    tap(keys.pause, 0.05f);
    harness.frames(stepsIn(0.5f), kStep);
    tap(keys.pause, 0.05f);
    harness.frames(stepsIn(0.5f), kStep);
    send(false, keys.right);
    harness.frames(stepsIn(0.5f), kStep);
    EXPECT_EQ(current(), mainGame);
    return recorder.finish(Session::outcome());
}

std::string text(const Replay& replay) {
    std::ostringstream out;
    replay.write(out);
    return out.str();
}

// The replay without the menus' presses made during the play. The menus answer fixed keys (the arrows, Enter,
// Escape), so the arrows also record presses that no screen reads while the level runs.
std::string actionsOf(const Replay& replay) {
    Replay actions = replay;
    for (Replay::Step& step : actions.steps) {
        if (step.step == 0) {
            continue;  // the Enter that started the game on the title
        }
        auto& changes = step.changes;
        changes.erase(
            std::remove_if(changes.begin(), changes.end(),
                           [](const Replay::Change& change) { return change.field >= Replay::Field::MenuUp; }),
            changes.end());
    }
    return text(actions);
}

TEST(ReplayBindings, TheSamePlayUnderOtherKeysRecordsTheSameActions) {
    const Replay arrows = playAndRecord(Bindings::defaults(), {K::Right, K::Up, K::Escape});
    const Replay letterKeys = playAndRecord(letters(), {K::D, K::W, K::P});
    EXPECT_EQ(actionsOf(arrows), actionsOf(letterKeys));
    EXPECT_EQ(arrows.outcome, letterKeys.outcome);
    EXPECT_NE(text(letterKeys).find("0 menu-choose=1\n"), std::string::npos) << text(letterKeys);
    // Only the game's actions are in it: no letter key has a field of its own.
    EXPECT_EQ(text(letterKeys), actionsOf(letterKeys));
    EXPECT_NE(text(letterKeys).find("up=1"), std::string::npos);
    EXPECT_NE(text(letterKeys).find("escape=1"), std::string::npos);
}

TEST(ReplayBindings, AReplayPlaysBackTheSameUnderAnyBindings) {
    const Replay recorded = playAndRecord(letters(), {K::D, K::W, K::P});
    for (const Bindings& watching : {Bindings::defaults(), letters()}) {
        GameHarness harness;
        harness.game().session()->settings.bindings = watching;
        ReplayPlayer player(recorded);
        harness.game().session()->stepHook = &player;
        harness.game().liveInput = false;
        for (int frame = 0; !player.finished() && frame < 60 * 60; ++frame) {
            harness.game().frame(1.f / 60.f, frame % 10 == 0);
        }
        ASSERT_TRUE(player.finished());
        EXPECT_EQ(Replay::describe(Session::outcome()), Replay::describe(recorded.outcome));
        EXPECT_GT(mainGame->player.getPosition().x, 200.f);  // the hero ran
    }
}

}  // namespace
