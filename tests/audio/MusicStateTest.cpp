// The music as the game keeps it, in its own steps, and the player put where that says: held, looped around, over
// at the end of a track that does not loop.

#include "audio/AudioManager.h"
#include "core/GameMemory.h"
#include "core/Globals.h"
#include "core/SimulationStep.h"
#include "screens/Level.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_support;

namespace {

constexpr std::uint64_t kSecond = SimulationStep::kStepsPerSecond;

double playerAt() {
    return audioManager->music.getPlayingOffset().asSeconds();
}

double trackLength() {
    return audioManager->music.getDuration().asSeconds();
}

}  // namespace

// Steps held leave the place where it stood; the steps before and after count.
TEST(MusicState, CountsTheStepsPlayedAndLeavesOutTheStepsHeld) {
    SoundBoard board(Pace::RealTime);
    stepsBegun = 1000;
    AudioManager::playMusicbyName("LevelTheme", true);
    ASSERT_TRUE(gameState.music.playing());
    EXPECT_TRUE(gameState.music.loops);
    stepsBegun += kSecond;
    AudioManager::pauseMusic();
    stepsBegun += 2 * kSecond;
    EXPECT_EQ(gameState.music.stepsPlayed(stepsBegun), kSecond) << "held, it stands still";
    AudioManager::pauseMusic();  // a second hold changes nothing
    AudioManager::resumeMusic();
    stepsBegun += kSecond / 2;
    EXPECT_EQ(gameState.music.stepsPlayed(stepsBegun), kSecond + kSecond / 2);
    AudioManager::stopAllMusic();
    EXPECT_FALSE(gameState.music.playing());
}

// After a restore the player goes where the game's steps say, for each way the music can stand.
TEST(MusicState, ThePlayerFollowsTheGame) {
    SoundBoard board(Pace::RealTime);
    stepsBegun = 0;
    AudioManager::playMusicbyName("LevelTheme", true);
    const double length = trackLength();
    ASSERT_GT(length, 2.0);

    // Looped around: the place within the track.
    MusicState looped = gameState.music;
    looped.startedAt = 0;
    stepsBegun = static_cast<std::uint64_t>((2 * length + 1.5) * kSecond);
    gameState.music = looped;
    AudioManager::followGame();
    EXPECT_EQ(audioManager->music.getStatus(), sf::SoundSource::Playing);
    EXPECT_NEAR(playerAt(), 1.5, AudioManager::kNearEnough);

    // Held: paused at its place.
    MusicState held = looped;
    held.held = true;
    held.heldSince = static_cast<std::uint64_t>(1.0 * kSecond);
    gameState.music = held;
    AudioManager::followGame();
    EXPECT_EQ(audioManager->music.getStatus(), sf::SoundSource::Paused);
    EXPECT_NEAR(playerAt(), 1.0, AudioManager::kNearEnough);

    // Another track, from a step before: it is opened and placed.
    AudioManager::playMusicbyName("Victory", false);
    const int victory = gameState.music.track;
    gameState.music = looped;
    AudioManager::followGame();
    EXPECT_EQ(audioManager->openTrack, looped.track);
    EXPECT_NE(audioManager->openTrack, victory);
    EXPECT_EQ(audioManager->music.getStatus(), sf::SoundSource::Playing);

    // Past the end of a track that does not loop: silence.
    MusicState over = looped;
    over.loops = false;
    gameState.music = over;
    AudioManager::followGame();
    EXPECT_EQ(audioManager->music.getStatus(), sf::SoundSource::Stopped);

    // No music: none plays; and an effect that sounds is stopped.
    AudioManager::playMusicbyName("LevelTheme", true);
    AudioManager::playSoundbyName("Jump");
    gameState.music = MusicState();
    AudioManager::followGame();
    EXPECT_EQ(audioManager->music.getStatus(), sf::SoundSource::Stopped);
    EXPECT_FALSE(isPlaying("Jump"));
}

// A player already where it should be, give or take, is left alone: a restore to the step just taken does not
// make the music stutter.
TEST(MusicState, APlayerNearItsPlaceIsNotMoved) {
    SoundBoard board(Pace::RealTime);
    stepsBegun = 0;
    AudioManager::playMusicbyName("LevelTheme", true);
    const sf::Time before = audioManager->music.getPlayingOffset();
    AudioManager::followGame();
    EXPECT_GE(audioManager->music.getPlayingOffset(), before) << "moved back to where it already was";
    EXPECT_EQ(audioManager->music.getStatus(), sf::SoundSource::Playing);
}

// Whatever the game asks of it, the board keeps nothing in the game's memory.
TEST(MusicState, TheBoardAllocatesNothingInTheGamesMemory) {
    SoundBoard board(Pace::RealTime);
    GameMemory game;
    {
        const GameMemory::Use in(game);
        Level::registerSoundTable();
        AudioManager::playMusicbyName("LevelTheme", true);
        AudioManager::playSoundbyName("Jump");
        AudioManager::pauseMusic();
        AudioManager::resumeMusic();
        AudioManager::playMusicbyName("Victory", false);
        AudioManager::followGame();
        AudioManager::setEffectsVolume(50);
    }
    EXPECT_FALSE(GameMemory::holds(audioManager));
    for (const AudioManager::SoundEntry& entry : audioManager->sounds) {
        EXPECT_FALSE(GameMemory::holds(&entry));
        EXPECT_FALSE(GameMemory::holds(entry.name.data())) << entry.name;
    }
    for (const auto& [file, buffer] : audioManager->buffersByFile) {
        EXPECT_FALSE(GameMemory::holds(file.data())) << file;
        EXPECT_FALSE(GameMemory::holds(buffer));
    }
    for (const AudioManager::MusicEntry& track : audioManager->musicTracks) {
        EXPECT_FALSE(GameMemory::holds(track.file.data())) << track.file;
    }
}
