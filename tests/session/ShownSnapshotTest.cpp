// The game in its window, with its music and effects, copied in memory and put back: it goes on as a game played
// straight, the music where the game put back says, and a run of restores leaves nothing behind.

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "core/ProcessMemory.h"
#include "core/SimulationStep.h"
#include "replay/ReplayPlayer.h"
#include "screens/GameFont.h"
#include "screens/GameOver.h"
#include "screens/HowToPlay.h"
#include "screens/LevelSelect.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/TimeAttackResults.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "session/GameSnapshot.h"
#include "session/Session.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <AL/al.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <SFML/Graphics/Text.hpp>

#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

using namespace testing_support;

namespace {

constexpr std::uint64_t kSnapshotAt = 1000;  // in the first level, the hero under way and its music playing
constexpr std::uint64_t kPlayedOnTo = 2600;  // jumps, coins and an enemy or two later
constexpr std::uint64_t kPictureAt = 1150;   // a frame drawn after the restore, and in the straight game
constexpr std::uint64_t kComparedTo = 4000;

Replay worldReplay() {
    Replay::ReadResult read = Replay::load("tests/playthrough/replays/world-1.replay", MainGame::kLevelFile);
    EXPECT_TRUE(read.replay) << read.error;
    return read.replay ? *read.replay : Replay();
}

// What the game is after a step, as the player would tell: the screen, the clock, the score and the hero.
struct Seen {
    Replay::Outcome outcome;
    sf::Vector2f hero;
    bool operator==(const Seen& other) const { return outcome == other.outcome && hero == other.hero; }
};

Seen seen() {
    return {Session::outcome(), mainGame->player.getPosition()};
}

// The game in its window, with sound, on the shipped world and driven by its replay.
struct ShownWorld {
    ShownWorld() {
        std::ostringstream warnings;
        session().playWorld(World::shipped(warnings));
        harness.game().liveInput = false;
        session().stepHook = &player;
    }
    Session& session() { return *harness.game().session(); }
    void stepTo(std::uint64_t step, std::vector<Seen>* trail = nullptr) {
        while (session().stepsRun < step && player.wantsMoreSteps()) {
            session().step();
            if (trail != nullptr) {
                trail->push_back(seen());
            }
        }
    }

    TemporaryFolder folder;
    ScopedDataHome data{folder.path};
    GameHarness harness;
    ReplayPlayer player{worldReplay()};
};

// OpenAL names its voices and the driver its textures by small numbers: what a leak would add to.
int voicesAlive() {
    int alive = 0;
    for (ALuint name = 1; name < 4096; ++name) {
        alive += alIsSource(name) == AL_TRUE ? 1 : 0;
    }
    return alive;
}

int texturesAlive() {
    int alive = 0;
    for (GLuint name = 1; name < 4096; ++name) {
        alive += glIsTexture(name) == GL_TRUE ? 1 : 0;
    }
    return alive;
}

// Where the music's player should stand for the thread's game, in seconds of its track.
double musicShouldBeAt() {
    const MusicState& music = gameState.music;
    const double length = audioManager->music.getDuration().asSeconds();
    const double at = static_cast<double>(music.stepsPlayed(stepsBegun)) * SimulationStep::kSeconds;
    return music.loops ? std::fmod(at, length) : at;
}

// The player presses pause: a few steps of the player's own, the replay looking away.
void pressPause(Session& session) {
    StepHook* const hook = session.stepHook;
    session.stepHook = nullptr;
    session.input.press(Input::Pause);
    for (int step = 0; step < 3; ++step) {
        session.step();
    }
    session.stepHook = hook;
}

}  // namespace

TEST(ShownSnapshot, PutBackTheGameGoesOnAsPlayedStraightWithItsMusicWhereItStood) {
    std::vector<Seen> straight;
    sf::Image straightPicture;
    {
        ShownWorld game;
        ASSERT_NE(audioManager, nullptr) << "the null audio driver gives the game its sound board";
        game.stepTo(kPictureAt, &straight);
        straightPicture = game.harness.game().picture();
        game.stepTo(kComparedTo, &straight);
    }

    ShownWorld game;
    ASSERT_TRUE(game.session().canSnapshot());
    game.stepTo(kSnapshotAt);
    game.session().render();
    ASSERT_TRUE(gameState.music.playing());
    const MusicState musicThen = gameState.music;
    const GameSnapshot snapshot = game.session().snapshot();
    const ReplayPlayer playerThen = game.player;

    // Played on, paused: the theme stopped (it starts again when play goes on), the pause's effect heard, the
    // hero elsewhere.
    game.stepTo(kPlayedOnTo);
    game.session().render();
    pressPause(game.session());
    ASSERT_FALSE(gameState.music.playing());
    ASSERT_NE(audioManager->music.getStatus(), sf::SoundSource::Playing);
    // Played on: the theme starts again from its beginning.
    pressPause(game.session());
    game.stepTo(game.session().stepsRun + 60);
    ASSERT_TRUE(gameState.music.playing());
    ASSERT_GT(gameState.music.startedAt, musicThen.startedAt);
    ASSERT_NE(mainGame->player.getPosition(), straight[kSnapshotAt - 1].hero);

    game.session().restore(snapshot);
    game.player = playerThen;
    game.session().afterRestore();
    EXPECT_EQ(seen(), straight[kSnapshotAt - 1]);
    EXPECT_EQ(gameState.music.track, musicThen.track);
    EXPECT_FALSE(gameState.music.held);
    EXPECT_GT(musicShouldBeAt(), 1.0);
    EXPECT_EQ(audioManager->openTrack, musicThen.track);
    EXPECT_EQ(audioManager->music.getStatus(), sf::SoundSource::Playing);
    EXPECT_NEAR(audioManager->music.getPlayingOffset().asSeconds(), musicShouldBeAt(), AudioManager::kNearEnough);
    EXPECT_FALSE(isPlaying("Pause")) << "the effects of the steps undone are stopped";

    std::vector<Seen> again(straight.begin(), straight.begin() + kSnapshotAt);
    game.stepTo(kPictureAt, &again);
    const sf::Image picture = game.harness.game().picture();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(samePicture(picture, straightPicture)) << "the frame at step " << kPictureAt;
    game.stepTo(kComparedTo, &again);
    ASSERT_EQ(again.size(), straight.size());
    for (std::size_t step = kSnapshotAt; step < straight.size(); ++step) {
        ASSERT_EQ(again[step], straight[step]) << "step " << step + 1;
    }
}

// Hundreds of restores, each after steps that played effects, held the music and drew frames: no voice, texture or
// byte of the game's memory is left behind.
TEST(ShownSnapshot, ManyRestoresLeaveNoVoiceTextureOrMemoryBehind) {
    constexpr int kRestores = 300;
    ShownWorld game;
    game.stepTo(kSnapshotAt);
    game.session().render();
    const GameSnapshot snapshot = game.session().snapshot();
    const ReplayPlayer playerThen = game.player;
    const std::size_t bytes = game.session().memoryBytes();
    const int voices = voicesAlive();
    const int textures = texturesAlive();
    ASSERT_GT(voices, 0);
    ASSERT_GT(textures, 0);

    std::uint64_t residentAfterFirst = 0;
    for (int restore = 0; restore < kRestores; ++restore) {
        game.stepTo(kSnapshotAt + 30 + static_cast<std::uint64_t>(restore % 7) * 40);
        if (restore % 3 == 0) {
            pressPause(game.session());  // the theme stops, the pause's effect plays
            if (restore % 2 == 0) {
                pressPause(game.session());  // and the theme starts again
                game.session().step();
            }
        }
        game.session().render();
        game.session().restore(snapshot);
        game.player = playerThen;
        game.session().afterRestore();
        if (restore == 0) {
            residentAfterFirst = ProcessMemory::residentKilobytes();
        }
    }
    game.session().render();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(game.session().memoryBytes(), bytes);
    EXPECT_EQ(voicesAlive(), voices);
    EXPECT_EQ(texturesAlive(), textures);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer holds freed memory back for a while; its leak check stands in
    // Room for the allocator's own slack, far less than a leak of a frame's worth a restore would make.
    EXPECT_LT(ProcessMemory::residentKilobytes(), residentAfterFirst + 8 * 1024);
#else
    static_cast<void>(residentAfterFirst);
#endif
}

namespace {

// Every screen of the game, each as the player sees it: the title, the help, the options, the level select with its
// thumbnails, the lives screen with the level's name, the level with its heads-up display and the pause menu, and
// the ends of a game.
std::vector<sf::Image> everyScreen(GameHarness& harness) {
    Session& session = *harness.game().session();
    std::vector<sf::Image> pictures;
    const auto shown = [&](Level* screen, int frames) {
        currentLevel = screen;
        for (int frame = 0; frame < frames; ++frame) {
            session.render();
        }
        pictures.push_back(harness.game().picture());
    };
    shown(mainMenu, 1);
    shown(howToPlay, 1);
    shown(optionsMenu, 1);
    {
        const Session::Inside inside(session);  // as the title's button does
        levelSelect->enter();
    }
    shown(levelSelect, 12);  // a thumbnail is made at each frame
    EXPECT_GT(levelSelect->picturesMade(levelSelect->world), 2u);
    shown(lives, 1);
    shown(mainGame, 1);
    mainGame->paused = true;
    shown(mainGame, 1);
    mainGame->paused = false;
    shown(gameOver, 1);
    shown(timeUp, 1);
    shown(youWin, 1);
    shown(timeAttackResults, 1);
    currentLevel = mainMenu;
    return pictures;
}

// Text in every look, of every byte a string can hold: characters and sizes no screen has drawn, on the window.
void drawWhatNoScreenDrew(Session& session, sf::RenderWindow& window) {
    const Session::Inside inside(session);  // as a screen would, in the middle of the game
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) {
        everyByte.push_back(static_cast<char>(byte));
    }
    for (const GameFont::Look& look : GameFont::kLooks) {
        sf::Text text(everyByte, mainMenu->font, look.size);
        text.setOutlineThickness(look.outline);
        window.draw(text);
    }
    window.display();
}

}  // namespace

// Drawn once more after a restore, every screen is as it was: nothing drawn since the snapshot, in characters no
// screen had drawn, changed a glyph, a picture or the driver's state.
TEST(ShownSnapshot, EveryScreenDrawsAsBeforeAfterTextDrawnSinceIsUndone) {
    TemporaryFolder folder;
    ScopedDataHome data(folder.path);
    GameHarness harness;
    Session& session = *harness.game().session();
    {
        const Session::Inside inside(session);  // what the test changes in the game is the game's
        lives->showLevel("1-1");
    }
    everyScreen(harness);  // the thumbnails made, every picture decoded
    const std::vector<sf::Image> before = everyScreen(harness);
    const GameSnapshot snapshot = session.snapshot();
    const std::size_t bytes = session.memoryBytes();

    drawWhatNoScreenDrew(session, harness.game().window);
    {
        const Session::Inside inside(session);
        lives->showLevel("\x01\x7f\xc3\xa9 ~");
    }
    currentLevel = lives;
    session.render();
    session.restore(snapshot);
    session.afterRestore();

    const std::vector<sf::Image> after = everyScreen(harness);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t screen = 0; screen < before.size(); ++screen) {
        EXPECT_TRUE(samePicture(after[screen], before[screen])) << "screen " << screen;
    }
    EXPECT_NO_THROW(session.snapshot()) << "the font's pages grew";
    EXPECT_EQ(session.memoryBytes(), bytes);
}

// What a keyframe of the shown game costs, where the player can be: at the title, in a level, at the level select
// with its thumbnails made. Written to the test's record. About 0.7 MB on the shipped level; the bound is about
// twice that, so that a rewind's keyframes four times a second over 30 seconds stay under 200 MB.
TEST(ShownSnapshot, AKeyframeOfTheShownGameIsSmallAndQuick) {
    constexpr std::size_t kMostBytes = std::size_t{3} << 19;
    constexpr int kCopies = 200;
    TemporaryFolder folder;
    ScopedDataHome data(folder.path);
    GameHarness harness;
    Session& session = *harness.game().session();
    const auto measure = [&](const char* where) {
        session.render();
        GameSnapshot keyframe;
        session.snapshot(keyframe);
        const auto start = std::chrono::steady_clock::now();
        for (int copy = 0; copy < kCopies; ++copy) {
            session.snapshot(keyframe);
            session.restore(keyframe);
        }
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kCopies;
        const std::size_t bytes = keyframe.size();
        std::cout << where << ": " << session.memoryBytes() << " bytes in use, a keyframe " << bytes << " bytes, "
                  << micros << " us to take and put back" << std::endl;
        testing::Test::RecordProperty(std::string(where) + "Bytes", std::to_string(bytes));
        EXPECT_LT(bytes, kMostBytes) << where;
    };
    currentLevel = mainMenu;
    measure("title");
    currentLevel = mainGame;
    for (int step = 0; step < 240; ++step) {
        session.step();
    }
    measure("level");
    currentLevel = levelSelect;
    for (int frame = 0; frame < 16; ++frame) {
        session.render();
    }
    measure("select");
}

// The level select's thumbnails, made after a snapshot and undone by its restore, are made again as the same
// pictures: restore after restore, no texture is added and the select looks the same.
TEST(ShownSnapshot, ThumbnailsMadeAgainAfterARestoreAreTheSamePictures) {
    constexpr int kRestores = 12;
    TemporaryFolder folder;
    ScopedDataHome data(folder.path);
    GameHarness harness;
    Session& session = *harness.game().session();
    currentLevel = mainMenu;
    session.render();
    const GameSnapshot atTheTitle = session.snapshot();
    sf::Image first;
    int textures = 0;
    for (int restore = 0; restore < kRestores; ++restore) {
        {
            const Session::Inside inside(session);  // as the title's button does
            levelSelect->enter();
        }
        currentLevel = levelSelect;
        for (int frame = 0; frame < 12; ++frame) {
            session.render();
        }
        ASSERT_GT(levelSelect->picturesMade(levelSelect->world), 2u);
        const sf::Image select = harness.game().picture();
        if (restore == 0) {
            first = select;
            textures = texturesAlive();
        }
        EXPECT_TRUE(samePicture(select, first)) << "after restore " << restore;
        session.restore(atTheTitle);
        session.afterRestore();
    }
    EXPECT_EQ(texturesAlive(), textures);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
