#include "core/Presses.h"

#include "core/Input.h"
#include "screens/LevelSelect.h"
#include "screens/OptionsMenu.h"
#include "screens/ScreenFixture.h"
#include "screens/TimeAttackResults.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>

namespace {

// A press and what became of it before the reader asks: the step it was made for, relative to the record's, and
// whether a reader took it already in that step.
struct PressCase {
    const char* name;
    int madeFor;     // steps before the record's step it was pressed for (0: this one), or -1 for never
    bool takenThen;  // a reader took it in the step it was made for
    bool waiting;    // what a reader finds now
};

constexpr PressCase kPressCases[] = {
    {"never pressed", -1, false, false},
    {"pressed for this step", 0, false, true},
    {"taken already in this step", 0, true, false},
    {"pressed for the step before, untaken", 1, false, false},
    {"pressed for the step before and taken", 1, true, false},
    {"pressed long ago", 300, false, false},
};

TEST(Presses, APressWaitsInItsOwnStepUntilTaken) {
    for (const PressCase& each : kPressCases) {
        Input record;
        Presses presses(record);
        record.step = 400;
        if (each.madeFor >= 0) {
            record.step -= static_cast<std::uint64_t>(each.madeFor);
            record.press(Input::Pause);
            if (each.takenThen) {
                ASSERT_TRUE(presses.take(Input::Pause)) << each.name;
            }
            record.step = 400;
        }
        EXPECT_EQ(presses.waiting(Input::Pause), each.waiting) << each.name;
        EXPECT_EQ(presses.waiting(Input::Pause), each.waiting) << each.name << ": asking takes nothing";
        EXPECT_EQ(presses.take(Input::Pause), each.waiting) << each.name;
        EXPECT_FALSE(presses.take(Input::Pause)) << each.name << ": taken twice";
        EXPECT_FALSE(presses.waiting(Input::Restart)) << each.name << ": another command";
    }
}

// Taken in one step, the same command pressed again for a later step (a held key's repeat) waits again; each
// command is taken apart from the others.
TEST(Presses, EachPressIsTakenOnItsOwn) {
    Input record;
    Presses presses(record);
    record.press(Input::Restart);
    record.press(Input::MenuChoose);
    ASSERT_TRUE(presses.take(Input::Restart));
    EXPECT_TRUE(presses.waiting(Input::MenuChoose));
    record.step = 1;
    record.press(Input::Restart);
    EXPECT_TRUE(presses.take(Input::Restart));
    EXPECT_FALSE(presses.waiting(Input::MenuChoose));

    record.press(Input::MenuBack);
    record.pressKey(12);
    presses.takeAll();
    for (int press = 0; press < Input::kPressCount; ++press) {
        EXPECT_FALSE(presses.waiting(static_cast<Input::Press>(press))) << press;
    }
    EXPECT_EQ(record.pressedKey, 12) << "taking leaves the record as it was";
}

// The screens and the sprites hold the record read-only; only its writers (the frame loop, a replay being played,
// the session) hold it otherwise.
static_assert(std::is_same_v<decltype(Level::input), const Input*>);
static_assert(std::is_same_v<decltype(MySprite::input), const Input*>);
static_assert(std::is_trivially_copyable_v<Input>);

// A step of each screen with every command pressed and every action held leaves the record as it was, but for the
// step it is for: whatever a screen takes, it takes from the session's ledger.
TEST(Presses, NoScreenWritesTheRecord) {
    using screen_fixture::kStep;
    struct Screen {
        const char* name;
        std::function<void(testing_support::GameHarness&)> show;
    };
    const Screen screens[] = {
        {"title", [](testing_support::GameHarness&) { currentLevel = mainMenu; }},
        {"how-to-play", [](testing_support::GameHarness&) { currentLevel = howToPlay; }},
        {"options",
         [](testing_support::GameHarness&) {
             optionsMenu->enter();
             currentLevel = optionsMenu;
         }},
        {"options waiting for a key",
         [](testing_support::GameHarness&) {
             optionsMenu->enter();
             optionsMenu->capturing = OptionsMenu::placeOf(OptionsMenu::FirstActionRow, OptionsMenu::KeyColumn);
             currentLevel = optionsMenu;
         }},
        {"level select",
         [](testing_support::GameHarness&) {
             levelSelect->enter();
             currentLevel = levelSelect;
         }},
        {"game", [](testing_support::GameHarness&) { screen_fixture::enterEmptyLevel(); }},
        {"game paused",
         [](testing_support::GameHarness& harness) {
             screen_fixture::enterEmptyLevel();
             harness.game().session()->input.press(Input::Pause);
             harness.frames(1, kStep);
         }},
        {"time attack",
         [](testing_support::GameHarness&) {
             currentLevel = mainMenu;
             mainGame->startTimeAttack();
         }},
        {"time attack results",
         [](testing_support::GameHarness&) {
             timeAttackResults->show(1000, std::nullopt);
             currentLevel = timeAttackResults;
         }},
    };
    for (const Screen& screen : screens) {
        testing_support::GameHarness harness;
        Session& session = *harness.game().session();
        screen.show(harness);
        ASSERT_NE(currentLevel, nullptr) << screen.name;
        Input& input = session.input;
        for (int press = 0; press < Input::kPressCount; ++press) {
            input.press(static_cast<Input::Press>(press));
        }
        input.pressKey(KeyCode::Down);
        input.pressButton(1);
        for (int action = 0; action < Bindings::kActionCount; ++action) {
            input.keys[Bindings::slotOf(action)] = true;
        }
        input.mouseX = 640;
        input.mouseY = 360;
        Input before;
        std::memcpy(&before, &input, sizeof(Input));
        session.step();
        Input after;
        std::memcpy(&after, &input, sizeof(Input));
        EXPECT_EQ(after.step, before.step + 1) << screen.name;
        after.step = before.step;
        EXPECT_EQ(std::memcmp(&before, &after, sizeof(Input)), 0) << screen.name;
    }
}

}  // namespace
