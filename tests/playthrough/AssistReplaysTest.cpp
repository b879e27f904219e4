// The committed replays of the assists (made by pellimor_make_assist_replays): each ends as recorded, whatever
// assists the watcher has on, and the same play without its assist ends otherwise, a life or the game lost.

#include "replay/ReplayPlayer.h"
#include "screens/MainGame.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kFolder = PELLIMOR_SOURCE_DIR "/tests/playthrough/replays/assists/";

Replay::Outcome playedBack(const Replay& replay, const Settings& watcher) {
    Session session(nullptr, MainGame::kLevelFile, watcher);
    ReplayPlayer player(replay);
    session.playBack(player);
    EXPECT_TRUE(player.finished());
    return Session::outcome();
}

// The replay without any assist change: the same input in the designed game.
Replay withoutAssists(Replay replay) {
    for (Replay::Step& step : replay.steps) {
        step.changes.erase(std::remove_if(step.changes.begin(), step.changes.end(),
                                          [](const Replay::Change& change) {
                                              return change.field == Replay::Field::Invincible ||
                                                     change.field == Replay::Field::EndlessLives ||
                                                     change.field == Replay::Field::LedgeGrace ||
                                                     change.field == Replay::Field::LandingGrace;
                                          }),
                           step.changes.end());
    }
    return replay;
}

TEST(AssistReplays, EachEndsAsRecordedAndOtherwiseWithoutItsAssist) {
    for (const char* name : {"invincible.replay", "endless-lives.replay"}) {
        SCOPED_TRACE(name);
        const Replay::ReadResult loaded = Replay::load(std::string(kFolder) + name, MainGame::kLevelFile);
        ASSERT_TRUE(loaded.replay) << loaded.error;
        const Replay& replay = *loaded.replay;
        EXPECT_TRUE(replay.hasAssists());
        Settings plain;
        Settings everyAssist;
        everyAssist.assists = {true, true, Assists::kMaxGraceSteps, Assists::kMaxGraceSteps};
        EXPECT_EQ(playedBack(replay, plain), replay.outcome);
        EXPECT_EQ(playedBack(replay, everyAssist), replay.outcome);

        const Replay::Outcome designed = playedBack(withoutAssists(replay), plain);
        EXPECT_TRUE(designed.lives < replay.outcome.lives || designed.screen != replay.outcome.screen)
            << Replay::describe(designed);
    }
}

}  // namespace
