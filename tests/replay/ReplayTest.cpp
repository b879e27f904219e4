/*
 * Checks the replay text format and the two hooks that fill it and play it back. Replay::read
 * turns text into a replay or a numbered error, and write has to give back the expected text.
 * ReplayRecorder turns input into a replay, which is written, read again and given to
 * ReplayPlayer; the input has to come out alike at each step. For both hooks a test sets the input
 * record's step first, then calls beforeStep and afterStep with steps counting up from 0. The
 * level file and the fuzz seeds have relative paths, so the working directory matters.
 */
#include "core/Input.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kHeader = "pellimor-replay 1\nstep 1/240\nlevel 0123456789abcdef\n";
// Version 2 allows a speed line after the header, and version 3 further level lines before that
// speed line.
const std::string kHeader2 = "pellimor-replay 2\nstep 1/240\nlevel 0123456789abcdef\n";
const std::string kHeader3 = "pellimor-replay 3\nstep 1/240\nlevel 0123456789abcdef\n";
// The 500 is the step count, so a change at step 600 before this line is refused. The clock has
// the three decimals that write gives it, which lets a test compare whole files as text.
const std::string kEnd = "end 500 screen=main-game score=200 coins=1 lives=3 clock=389.917\n";

// On refusal the result's replay is empty and its error says why, so the tests check replay before
// they use it.
Replay::ReadResult readText(const std::string& text) {
    std::istringstream in(text);
    return Replay::read(in);
}

// Goes from a replay in memory to text, back, and to text again. The two texts have to be equal,
// which is what covers the changes inside the steps: the steps themselves are compared only by
// their number.
TEST(Replay, WrittenFilesReadBackTheSame) {
    Replay replay;
    replay.levelHash = "00ff00ff00ff00ff";
    replay.steps = {{0, {{Replay::Field::Mouse, 400, 510}, {Replay::Field::Button, 1, 0}}},
                    {7, {{Replay::Field::Right, 1, 0}, {Replay::Field::Up, 1, 0}, {Replay::Field::Escape, 1, 0}}},
                    {9, {{Replay::Field::Up, 0, 0}, {Replay::Field::Left, 1, 0}, {Replay::Field::Down, 1, 0}}},
                    {10, {{Replay::Field::Reload, 1, 0}, {Replay::Field::Choose, 1, 0}}},
                    {11, {{Replay::Field::Reload, 0, 0}, {Replay::Field::Choose, 0, 0}}},
                    {12, {{Replay::Field::Mouse, -3, 2000}}}};
    // This is a count and not the last step's number: steps 0 to 12 make 13.
    replay.stepCount = 13;
    replay.outcome = {"you-win", 12350, 0, 3, -0.25f};
    std::ostringstream out;
    replay.write(out);

    const Replay::ReadResult result = readText(out.str());
    ASSERT_TRUE(result.replay) << result.error;
    const Replay& back = *result.replay;
    EXPECT_EQ(back.levelHash, replay.levelHash);
    EXPECT_EQ(back.stepCount, 13u);
    EXPECT_EQ(back.outcome, replay.outcome);
    ASSERT_EQ(back.steps.size(), replay.steps.size());
    std::ostringstream again;
    back.write(again);
    EXPECT_EQ(again.str(), out.str());
    EXPECT_NE(out.str().find("\n9 up=0 left=1 down=1\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\n10 reload=1 choose=1\n11 reload=0 choose=0\n"), std::string::npos) << out.str();
}

// The game speed is named in a line of its own, which the readers before it would refuse: only a replay that names
// one is written as version 2, and one that names none reads and writes as the version 1 it always was.
TEST(Replay, TheSpeedLineIsOptionalAndOnlyItsFilesAreVersion2) {
    const std::string withSpeed = kHeader2 + "speed 70\n10 right=1\n" + kEnd;
    const Replay::ReadResult read = readText(withSpeed);
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(read.replay->gameSpeed, 70);
    ASSERT_EQ(read.replay->steps.size(), 1u);
    std::ostringstream written;
    read.replay->write(written);
    EXPECT_EQ(written.str(), withSpeed);

    // A version 2 header without a speed line is accepted, but its number is not kept. What the
    // replay holds decides the version written, so both headers come back as version 1.
    for (const std::string& header : {kHeader, kHeader2}) {
        const std::string without = header + "10 right=1\n" + kEnd;
        const Replay::ReadResult plain = readText(without);
        ASSERT_TRUE(plain.replay) << plain.error;
        EXPECT_FALSE(plain.replay->gameSpeed);
        std::ostringstream again;
        plain.replay->write(again);
        EXPECT_EQ(again.str(), kHeader + "10 right=1\n" + kEnd);
    }
}

// A game that went on from its first level names each level it came to, in order, after the first: version 3, with
// the speed line, if any, after the levels. A replay of one level stays the version it was.
TEST(Replay, AWorldPlayedThroughNamesEveryLevelInOrder) {
    // The second of these is the level the header starts on. Going back to an earlier level names
    // it again, because the levels are kept as a sequence and not as a set.
    const std::string levels = "level 89abcdef01234567\nlevel 0123456789abcdef\n";
    for (const std::string& speed : {std::string(), std::string("speed 70\n")}) {
        const std::string text = kHeader3 + levels + speed + "10 right=1\n" + kEnd;
        const Replay::ReadResult read = readText(text);
        ASSERT_TRUE(read.replay) << read.error;
        EXPECT_EQ(read.replay->laterLevels, (std::vector<std::string>{"89abcdef01234567", "0123456789abcdef"}));
        EXPECT_EQ(read.replay->gameSpeed.has_value(), !speed.empty());
        std::ostringstream written;
        read.replay->write(written);
        EXPECT_EQ(written.str(), text);
    }
}

// The recorder names a level when the game goes on to it, never the same level twice in a row; the player follows
// the named levels in order and stops the game at a level the recording never went to.
TEST(Replay, ThePlayerFollowsTheRecordedLevelsAndRefusesAnyOther) {
    // The recorder starts on the level given here, so entering the "a" level adds nothing. The "b"
    // level is added, its repeat is not, and "c" is added: four calls leave two later levels.
    ReplayRecorder recorder("aaaaaaaaaaaaaaaa");
    for (const char* level : {"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "cccccccccccccccc"}) {
        EXPECT_TRUE(recorder.levelEntered(level));
    }
    const Replay recorded = recorder.finish(Replay::Outcome{});
    EXPECT_EQ(recorded.laterLevels, (std::vector<std::string>{"bbbbbbbbbbbbbbbb", "cccccccccccccccc"}));

    struct Case {
        std::vector<std::string> entered;
        bool followed;
        std::string problem;
    };
    // The recording goes from "a" to "b" to "c". Entering the current level again is accepted, as
    // the first case shows. The others enter "d" where "c" is due, skip "b", and go on after "c",
    // where no more levels are named.
    const Case cases[] = {
        {{"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbb", "cccccccccccccccc"}, true, ""},
        {{"bbbbbbbbbbbbbbbb", "dddddddddddddddd"},
         false,
         "the game went on to the level dddddddddddddddd, where the "
         "recording went on to cccccccccccccccc"},
        {{"cccccccccccccccc"}, false, "recording went on to bbbbbbbbbbbbbbbb"},
        {{"bbbbbbbbbbbbbbbb", "cccccccccccccccc", "aaaaaaaaaaaaaaaa"}, false, "the recording names no further level"},
    };
    for (const Case& c : cases) {
        ReplayPlayer player(recorded);
        bool followed = true;
        for (const std::string& level : c.entered) {
            // After the first refusal the && keeps the player from being asked again, so
            // levelProblem still tells of that refusal.
            followed = followed && player.levelEntered(level);
        }
        EXPECT_EQ(followed, c.followed) << c.problem;
        EXPECT_NE(player.levelProblem().find(c.problem), std::string::npos) << player.levelProblem();
    }
}

// Guards recordings kept in the tree against a change of the reader that they would not survive.
// None of them names a game speed, so gameSpeed has to stay empty and not take a default.
TEST(Replay, EveryCommittedReplayStillLoads) {
    for (const char* file :
         {"tests/playthrough/replays/1-1-solved.replay", "tests/playthrough/replays/1-1-time-attack-slow.replay",
          "tests/playthrough/replays/1-1-time-attack.replay", "tests/playthrough/replays/first-steps.replay",
          PELLIMOR_SOURCE_DIR "/docs/screenshots/tour.replay"}) {
        const Replay::ReadResult loaded = Replay::load(file, MainGame::kLevelFile);
        ASSERT_TRUE(loaded.replay) << loaded.error;
        EXPECT_FALSE(loaded.replay->gameSpeed) << file;
    }
}

// One text to refuse. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct Damaged {
    const char* name;
    std::string text;
    std::string error;
    // GoogleTest finds this through the type of its argument and prints the name; without it a
    // failure would show the raw bytes of the object.
    friend void PrintTo(const Damaged& c, std::ostream* os) { *os << c.name; }
};

class DamagedReplay : public testing::TestWithParam<Damaged> {};

// The whole message is compared, so rewording an error in the reader means changing the table
// below too.
TEST_P(DamagedReplay, IsRefusedWithItsLine) {
    const Damaged& c = GetParam();
    const Replay::ReadResult result = readText(c.text);
    EXPECT_FALSE(result.replay);
    EXPECT_EQ(result.error, c.error);
    // The line and the reason, apart, make up the message, for a reader that numbers the lines its own way.
    EXPECT_GT(result.line, 0);
    EXPECT_EQ("line " + std::to_string(result.line) + ": " + result.reason, result.error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedReplay,
    testing::Values(
        Damaged{"Empty", "", "line 1: the file ends before the header"},
        Damaged{"Foreign", "\x89PNG\r\n\x1a\n", "line 1: not a text line"},
        Damaged{"OtherText", "hello world\n", "line 1: not a Pellimor replay"},
        Damaged{"WrongVersion", "pellimor-replay 5\n",
                "line 1: replay format version 5 is not supported (this game reads versions 1 to 4)"},
        Damaged{"LaterLevelInVersion2", kHeader2 + "level 89abcdef01234567\n" + kEnd,
                "line 4: \"level\" is not a step number below 3456000"},
        Damaged{"LaterLevelBadHash", kHeader3 + "level 89ABCDEF\n" + kEnd,
                "line 4: expected \"level\" and a hash of 16 hex digits"},
        Damaged{"LaterLevelAfterTheSteps", kHeader3 + "10 right=1\nlevel 89abcdef01234567\n" + kEnd,
                "line 5: \"level\" is not a step number below 3456000"},
        Damaged{"SpeedInVersion1", kHeader + "speed 70\n" + kEnd,
                "line 4: \"speed\" is not a step number below 3456000"},
        Damaged{"SpeedOutOfRange", kHeader2 + "speed 0\n" + kEnd,
                "line 4: expected \"speed\" and a percent from 1 to 100"},
        Damaged{"SpeedNotANumber", kHeader2 + "speed fast\n" + kEnd,
                "line 4: expected \"speed\" and a percent from 1 to 100"},
        Damaged{"SpeedAfterTheSteps", kHeader2 + "10 right=1\nspeed 70\n" + kEnd,
                "line 5: \"speed\" is not a step number below 3456000"},
        Damaged{"OtherStep", "pellimor-replay 1\nstep 1/60\n", "line 2: expected \"step 1/240\""},
        Damaged{"BadHash", "pellimor-replay 1\nstep 1/240\nlevel xyz\n",
                "line 3: expected \"level\" and a hash of 16 hex digits"},
        Damaged{"HeaderOnly", kHeader, "line 4: the file ends before the end line (the file is cut short)"},
        Damaged{"Truncated", kHeader + "10 right=1\n20 ri", "line 5: \"ri\" is not an input change"},
        Damaged{"CutBeforeTheEnd", kHeader + "10 right=1\n",
                "line 5: the file ends before the end line (the file is cut short)"},
        Damaged{"StepsOutOfOrder", kHeader + "10 right=1\n9 up=1\n" + kEnd,
                "line 5: step 9 does not come after step 10"},
        Damaged{"RepeatedStep", kHeader + "10 right=1\n10 up=1\n" + kEnd,
                "line 5: step 10 does not come after step 10"},
        Damaged{"NegativeStep", kHeader + "-1 right=1\n" + kEnd, "line 4: \"-1\" is not a step number below 3456000"},
        Damaged{"AbsurdStep", kHeader + "99999999999999999999 right=1\n" + kEnd,
                "line 4: \"99999999999999999999\" is not a step number below 3456000"},
        Damaged{"StepPastTheEnd", kHeader + "600 right=1\n" + kEnd,
                "line 5: the game ends at step 500, before the change at step 600"},
        Damaged{"AbsurdLength", kHeader + "end 9999999 screen=main-game score=0 coins=0 lives=3 clock=400.000\n",
                "line 4: \"9999999\" is not a step count up to 3456000"},
        Damaged{"KeyNotABoolean", kHeader + "10 right=7\n" + kEnd, "line 4: \"right=7\" must be 0 or 1"},
        Damaged{"UnknownField", kHeader + "10 jump=1\n" + kEnd, "line 4: \"jump=1\" is not an input change"},
        Damaged{"MouseFarAway", kHeader + "10 mouse=5,123456789\n" + kEnd,
                "line 4: \"mouse=5,123456789\" is not a mouse position within 100000 pixels"},
        Damaged{"NothingChanged", kHeader + "10\n" + kEnd, "line 4: step 10 changes nothing"},
        Damaged{"EmptyLine", kHeader + "\n" + kEnd, "line 4: empty line"},
        Damaged{"LongLine", kHeader + "10" + std::string(300, ' ') + "right=1\n" + kEnd,
                "line 4: longer than 256 characters"},
        Damaged{"BadOutcome", kHeader + "end 500 screen=main-game score=lots coins=1 lives=3 clock=389.917\n",
                "line 4: \"score=lots\" is not a valid score"},
        Damaged{"ClockTooPrecise", kHeader + "end 500 screen=main-game score=1 coins=1 lives=3 clock=1.23456\n",
                "line 4: \"clock=1.23456\" is not a valid clock"},
        Damaged{"TextAfterTheEnd", kHeader + kEnd + "10 right=1\n", "line 5: text after the end line"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty text from levelMismatch means that the level fits. Otherwise the message gives both
// hashes, and a file that cannot be read has a message of its own, so a missing image is not taken
// for another level.
TEST(Replay, ALevelImageOtherThanTheRecordedOneIsRefused) {
    Replay replay;
    replay.levelHash = Replay::hashFile(MainGame::kLevelFile);
    ASSERT_EQ(replay.levelHash.size(), 16u);
    EXPECT_EQ(replay.levelMismatch(MainGame::kLevelFile), "");
    replay.levelHash = "0000000000000000";
    EXPECT_EQ(replay.levelMismatch(MainGame::kLevelFile),
              "it was recorded on another level image (hash 0000000000000000, this level's is " +
                  Replay::hashFile(MainGame::kLevelFile) + ")");
    EXPECT_EQ(replay.levelMismatch("no/such/level.png"), "the level image no/such/level.png cannot be read");
}

// What a recording holds of the pause action, step by step: the live record at the step, and whether the pause was
// pressed for it.
struct PauseAtStep {
    bool held;
    // Independent of held: a key held on gives no new press, and a quick tap gives a press with
    // the key already up.
    bool pressed;
};

// A press, the key held on (nothing to write), a repeat of the held key (a press again), the key let go, and a tap
// pressed and let go between two steps: played back, the pause is pressed at the same steps and held as the game
// held it, once the tap's letting go is written a step later.
TEST(Replay, TheRecorderWritesEachPressAndEachLettingGo) {
    // Step 1 writes escape=1, step 2 nothing, step 3 escape=1 again with no escape=0 between, and
    // step 4 escape=0. The tap at step 5 writes escape=1 although the key is up by then, and its
    // escape=0 follows at step 6.
    constexpr PauseAtStep kSteps[] = {
        {false, false}, {true, true}, {true, false}, {true, true}, {false, false}, {false, true}, {false, false},
    };
    ReplayRecorder recorder("0123456789abcdef");
    Input live;
    for (std::uint64_t step = 0; step < std::size(kSteps); ++step) {
        // Set before the press, which counts only for the step it was made at. Nothing here takes
        // back the press of step 1, yet step 2 has to write nothing.
        live.step = step;
        live.keys[KeyCode::Escape] = kSteps[step].held;
        if (kSteps[step].pressed) {
            live.press(Input::Pause);
        }
        recorder.beforeStep(step, live);
        recorder.afterStep(step, live);
    }
    std::ostringstream file;
    recorder.finish({"main-game", 0, 0, 3, 400.f}).write(file);
    EXPECT_NE(file.str().find("\n1 escape=1\n3 escape=1\n4 escape=0\n5 escape=1\n6 escape=0\n"), std::string::npos)
        << file.str();

    const Replay::ReadResult back = readText(file.str());
    ASSERT_TRUE(back.replay) << back.error;
    ReplayPlayer player(*back.replay);
    // Starts blank and gets its keys and presses from the player alone, so a difference below
    // comes from the file or the playback.
    Input played;
    for (std::uint64_t step = 0; step < std::size(kSteps); ++step) {
        played.step = step;
        player.beforeStep(step, played);
        EXPECT_EQ(played.pressedNow(Input::Pause), kSteps[step].pressed) << "step " << step;
        // The tap's step holds the key in the playback: it was let go before the game saw it held.
        EXPECT_EQ(played.keys[KeyCode::Escape], kSteps[step].held || step == 5) << "step " << step;
        player.afterStep(step, played);
    }
    EXPECT_TRUE(player.finished());
}

// A file that sets a press twice with no letting go between presses twice, and a menu press is for its step alone.
TEST(Replay, APressSetAgainWithoutLettingGoIsAPressAgain) {
    // Restart is pressed at steps 2 and 5, and F5 stays down from step 2 through step 7, the last
    // of the 8, because no reload=0 lets it go. The menu press needs no menu-down=0 and is over at
    // step 3. A clock without decimals is read as well.
    const Replay::ReadResult read = readText(
        "pellimor-replay 1\nstep 1/240\nlevel 0123456789abcdef\n"
        "2 reload=1 menu-down=1\n5 reload=1\nend 8 screen=main-game score=0 "
        "coins=0 lives=3 clock=400\n");
    ASSERT_TRUE(read.replay) << read.error;
    ReplayPlayer player(*read.replay);
    Input played;
    for (std::uint64_t step = 0; step < 8; ++step) {
        played.step = step;
        player.beforeStep(step, played);
        EXPECT_EQ(played.pressedNow(Input::Restart), step == 2 || step == 5) << "step " << step;
        EXPECT_EQ(played.pressedNow(Input::MenuDown), step == 2) << "step " << step;
        EXPECT_EQ(played.keys[KeyCode::F5], step >= 2) << "step " << step;
        player.afterStep(step, played);
    }
}

// One change of the input record, made at its own step.
struct FieldChange {
    // Serves only to name the change in a failure message; the texts looked for in the file are
    // listed in the test.
    const char* field;
    void (*change)(Input& input);
};

// An entry's place is its step: Left goes down at step 0, Right at step 1. The changes add up in
// one record, so Left is still down when the mouse moves. The last entry clears the record, which
// is what brings reload=0 and choose=0 into the file.
constexpr FieldChange kEveryField[] = {
    {"left", [](Input& input) { input.keys[KeyCode::Left] = true; }},
    {"right", [](Input& input) { input.keys[KeyCode::Right] = true; }},
    {"up", [](Input& input) { input.keys[KeyCode::Up] = true; }},
    {"down", [](Input& input) { input.keys[KeyCode::Down] = true; }},
    {"escape",
     [](Input& input) {
         // The key's state and the press are two parts of the input but one field of the file, so
         // escape=1 has to bring back both. F5 and Restart share reload in the same way.
         input.keys[KeyCode::Escape] = true;
         input.press(Input::Pause);
     }},
    {"reload",
     [](Input& input) {
         input.keys[KeyCode::F5] = true;
         input.press(Input::Restart);
     }},
    {"menu-up", [](Input& input) { input.press(Input::MenuUp); }},
    {"menu-down", [](Input& input) { input.press(Input::MenuDown); }},
    {"menu-left", [](Input& input) { input.press(Input::MenuLeft); }},
    {"menu-right", [](Input& input) { input.press(Input::MenuRight); }},
    {"menu-choose", [](Input& input) { input.press(Input::MenuChoose); }},
    {"menu-back", [](Input& input) { input.press(Input::MenuBack); }},
    {"mouse",
     [](Input& input) {
         input.mouseX = 400;
         input.mouseY = 510;
     }},
    {"button", [](Input& input) { input.mouseLeft = true; }},
    {"choose", [](Input& input) { input.padChoose = true; }},
    {"all let go", [](Input& input) { input = Input(); }},
};

// Compares the parts of the input that a replay carries and leaves out the step. An input field
// added to the format needs a line here and an entry in kEveryField, or the test passes without
// covering it.
bool sameAsTheGameReadsIt(const Input& a, const Input& b) {
    for (int code : {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down, KeyCode::Escape, KeyCode::F5}) {
        if (a.keys[code] != b.keys[code]) {
            return false;
        }
    }
    // Each record answers for its own step, so both have to stand at the same step when they are
    // compared.
    for (Input::Press press : {Input::MenuUp, Input::MenuDown, Input::MenuLeft, Input::MenuRight, Input::MenuChoose,
                               Input::MenuBack, Input::Pause, Input::Restart}) {
        if (a.pressedNow(press) != b.pressedNow(press)) {
            return false;
        }
    }
    return a.mouseX == b.mouseX && a.mouseY == b.mouseY && a.mouseLeft == b.mouseLeft && a.padChoose == b.padChoose;
}

// Every field the game reads, each changed at a step of its own, is recorded, written, read back and played back
// into the same input at every step.
TEST(Replay, EveryInputFieldSurvivesRecordingWritingReadingAndPlayback) {
    ReplayRecorder recorder("0123456789abcdef");
    std::vector<Input> recordedInput;
    Input live;
    for (const FieldChange& change : kEveryField) {
        // The number of records kept so far, so recordedInput[step] is later the input to expect
        // at that step.
        const std::uint64_t step = recordedInput.size();
        live.step = step;
        change.change(live);
        // The last change assigns a new Input, which resets the step too; without this line its
        // record would carry the wrong one.
        live.step = step;  // what the session keeps, whatever the change did to the record
        recorder.beforeStep(step, live);
        recorder.afterStep(step, live);
        // Keeps a copy, because live goes on changing and the playback is compared with what the
        // recorder saw at this step.
        recordedInput.push_back(live);
    }
    std::ostringstream file;
    recorder.finish({"main-menu", 0, 0, 3, 400.f}).write(file);
    // Looks at the text itself, since a field name that the writer and the reader both had wrong
    // would still play back the same.
    for (const char* field : {"left=1", "right=1", "up=1", "down=1", "escape=1", "reload=1", "menu-up=1", "menu-down=1",
                              "menu-left=1", "menu-right=1", "menu-choose=1", "menu-back=1", "mouse=400,510",
                              "button=1", "choose=1", "reload=0", "choose=0"}) {
        EXPECT_NE(file.str().find(field), std::string::npos) << field << " missing from\n" << file.str();
    }

    const Replay::ReadResult back = readText(file.str());
    ASSERT_TRUE(back.replay) << back.error;
    ReplayPlayer player(*back.replay);
    // Carried on from step to step and not cleared: the file holds changes only, so a key stays
    // down until a later line lets it go.
    Input played;
    for (std::uint64_t step = 0; step < recordedInput.size(); ++step) {
        played.step = step;
        player.beforeStep(step, played);
        EXPECT_TRUE(sameAsTheGameReadsIt(played, recordedInput[step])) << "after " << kEveryField[step].field;
        player.afterStep(step, played);
    }
    EXPECT_TRUE(player.finished());
}

// The replay fuzzer starts from these seeds: between them they hold every field a replay can change.
TEST(Replay, TheFuzzSeedsHoldEveryField) {
    using F = Replay::Field;
    // Gathers from both seeds together, so a field may stand in just one of them.
    std::set<F> seen;
    for (const char* seed : {"fuzz/replay-corpus/every-field.replay", "fuzz/replay-corpus/empty-game.replay"}) {
        std::ifstream in(seed);
        const Replay::ReadResult result = Replay::read(in);
        ASSERT_TRUE(result.replay) << seed << ": " << result.error;
        for (const Replay::Step& step : result.replay->steps) {
            for (const Replay::Change& change : step.changes) {
                seen.insert(change.field);
            }
        }
    }
    // The sets have to be equal, so a seed that gains a field outside this list, such as a menu
    // press, fails here until the list names it.
    EXPECT_EQ(seen,
              (std::set<F>{F::Left, F::Right, F::Up, F::Down, F::Escape, F::Reload, F::Mouse, F::Button, F::Choose}));
}

}  // namespace
