#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "screens/Level.h"
#include "support/TestSupport.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr int kEffects = 15;
constexpr int kTracks = 3;
const sf::Time kHeardFor = sf::milliseconds(150);

// Every registration of `name`, in registration order.
std::vector<const AudioManager::SoundEntry*> registrations(const std::string& name) {
    std::vector<const AudioManager::SoundEntry*> found;
    for (const auto& entry : audioManager->sounds) {
        if (entry.name == name) {
            found.push_back(&entry);
        }
    }
    return found;
}

int soundsPlaying() {
    int count = 0;
    for (const auto& entry : audioManager->sounds) {
        count += entry.sound.getStatus() == sf::SoundSource::Playing ? 1 : 0;
    }
    return count;
}

// Waits until `reached` holds, for at most ten seconds; true when it did.
template <typename Condition>
bool waitUntil(Condition reached) {
    sf::Clock waited;
    while (!reached()) {
        if (waited.getElapsedTime() > sf::seconds(10)) {
            return false;
        }
        sf::sleep(sf::milliseconds(1));
    }
    return true;
}

sf::Time fileDuration(const char* file) {
    sf::InputSoundFile input;
    EXPECT_TRUE(input.openFromFile(file)) << file;
    return input.getDuration();
}

TEST(AudioManager, StartsWithEmptyListsAndLoudLoopingMusic) {
    AudioManager board;
    EXPECT_TRUE(board.sounds.empty());
    EXPECT_TRUE(board.musicTracks.empty());
    EXPECT_TRUE(board.music.getLoop());
    EXPECT_FLOAT_EQ(board.music.getVolume(), 50.f);
    EXPECT_EQ(board.music.getStatus(), sf::SoundSource::Stopped);
}

TEST(AudioManager, EveryOperationIsHarmlessWithoutRegistrations) {
    AudioManager* previous = audioManager;
    AudioManager board;
    audioManager = &board;
    AudioManager::stopAllSounds();
    AudioManager::stopAllMusic();
    AudioManager::playSoundbyName("Jump");
    AudioManager::playMusicbyName("LevelTheme", true);
    EXPECT_TRUE(board.sounds.empty());
    EXPECT_EQ(board.music.getStatus(), sf::SoundSource::Stopped);
    audioManager = previous;
}

TEST(AudioManager, RegistrationKeepsFileNameAndOrderOnBothLists) {
    SoundBoard board;
    ASSERT_EQ(audioManager->sounds.size(), static_cast<std::size_t>(kEffects));
    ASSERT_EQ(audioManager->musicTracks.size(), static_cast<std::size_t>(kTracks));
    EXPECT_EQ(audioManager->sounds.front().name, "1UP");
    EXPECT_EQ(audioManager->sounds.back().name, "Squish");
    EXPECT_EQ(audioManager->musicTracks[0].name, "LevelComplete");
    EXPECT_EQ(audioManager->musicTracks[0].file, "Assets/Audio/LevelComplete.ogg");
    EXPECT_EQ(audioManager->musicTracks[2].name, "Victory");
    // Effects are decoded at registration; music is only remembered by its file.
    for (const auto& entry : audioManager->sounds) {
        ASSERT_NE(entry.buffer, nullptr) << entry.name;
        EXPECT_GT(entry.buffer->getSampleCount(), 0u) << entry.name;
        EXPECT_EQ(entry.sound.getBuffer(), entry.buffer) << entry.name;
        EXPECT_FALSE(entry.sound.getLoop()) << entry.name;
    }
}

TEST(AudioManager, TheFirstRegistrationOfANamePlays) {
    SoundBoard board;
    AudioManager::addSound("Assets/Audio/Kick.ogg", "Jump");  // a second, later "Jump"
    const auto jumps = registrations("Jump");
    ASSERT_EQ(jumps.size(), 2u);

    AudioManager::playSoundbyName("Jump");

    EXPECT_EQ(jumps[0]->sound.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(jumps[1]->sound.getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(soundsPlaying(), 1);
}

TEST(AudioManager, NamesMatchExactlyAndUnknownNamesAreIgnored) {
    SoundBoard board;
    for (const char* name : {"jump", "JUMP", "Jump ", " Jump", "Jum", "Jumps", "", "LevelTheme", "Nothing"}) {
        AudioManager::playSoundbyName(name);
        EXPECT_EQ(soundsPlaying(), 0) << '"' << name << '"';
    }
    AudioManager::playMusicbyName("leveltheme", true);
    AudioManager::playMusicbyName("Jump", true);
    EXPECT_FALSE(musicPlaying());
}

TEST(AudioManager, PlayingAgainRestartsTheSoundInsteadOfOverlapping) {
    SoundBoard board;
    AudioManager::addSound("Assets/Audio/Death.ogg", "Death");  // a copy that must stay silent
    AudioManager::playSoundbyName("Death");
    const auto deaths = registrations("Death");
    // A millisecond in, about a second at the held pace: starting again cannot bring it that far before it is read.
    ASSERT_TRUE(waitUntil([&] { return deaths[0]->sound.getPlayingOffset() >= sf::milliseconds(1); }));
    const sf::Time before = deaths[0]->sound.getPlayingOffset();

    AudioManager::playSoundbyName("Death");

    EXPECT_TRUE(isPlaying("Death"));
    EXPECT_LT(deaths[0]->sound.getPlayingOffset(), before);
    EXPECT_EQ(soundsPlaying(), 1);
}

TEST(AudioManager, StopAllSoundsStopsEveryEffectButNotTheMusic) {
    SoundBoard board;
    for (const char* name : {"Jump", "Death", "GameOver"}) {
        AudioManager::playSoundbyName(name);
    }
    AudioManager::playMusicbyName("LevelTheme", true);
    ASSERT_EQ(soundsPlaying(), 3);

    AudioManager::stopAllSounds();

    EXPECT_EQ(soundsPlaying(), 0);
    EXPECT_TRUE(musicPlaying());
    AudioManager::stopAllMusic();
    EXPECT_FALSE(musicPlaying());
}

TEST(AudioManager, AnUnknownTrackLeavesTheCurrentOneAndItsLooping) {
    SoundBoard board;
    const sf::Time theme = fileDuration("Assets/Audio/LevelTheme.ogg");
    AudioManager::playMusicbyName("LevelTheme", true);
    ASSERT_TRUE(musicPlaying());
    ASSERT_EQ(audioManager->music.getDuration(), theme);

    AudioManager::playMusicbyName("Victroy", false);

    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(musicLooping());
    EXPECT_EQ(audioManager->music.getDuration(), theme);
}

TEST(AudioManager, VictoryReplacesTheLoopingThemeAndPlaysOnce) {
    SoundBoard board(Pace::RealTime);  // the theme is heard for a while first
    const sf::Time victory = fileDuration("Assets/Audio/Victory.ogg");
    ASSERT_NE(victory, fileDuration("Assets/Audio/LevelTheme.ogg"));
    AudioManager::playMusicbyName("LevelTheme", true);
    ASSERT_TRUE(waitUntil([] { return audioManager->music.getPlayingOffset() >= kHeardFor; }));
    holdEveryVoice();  // from here on Victory cannot play its way past the mark however busy the machine

    AudioManager::playMusicbyName("Victory", false);

    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(musicLooping());
    EXPECT_EQ(audioManager->music.getDuration(), victory);
    EXPECT_LT(audioManager->music.getPlayingOffset(), kHeardFor);  // from its beginning
}

TEST(AudioManager, AMissingFileStillRegistersASilentEntry) {
    SoundBoard board;
    AudioManager::addSound("Assets/Audio/NoSuchSound.ogg", "Ghost");
    AudioManager::addMusic("Assets/Audio/NoSuchTrack.ogg", "GhostTrack");
    const auto ghosts = registrations("Ghost");
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts[0]->buffer->getSampleCount(), 0u);

    AudioManager::playSoundbyName("Ghost");
    AudioManager::playMusicbyName("GhostTrack", true);

    EXPECT_FALSE(musicPlaying());
    AudioManager::playSoundbyName("Jump");
    EXPECT_TRUE(isPlaying("Jump"));  // the board goes on as before
}

// The voices are silenced before the samples they play go away, however much is sounding at the end.
TEST(AudioManager, DestroyingTheBoardWhileEverythingSoundsIsClean) {
    for (int round = 0; round < 2; ++round) {
        SoundBoard board;
        for (int copy = 0; copy < 7; ++copy) {
            Level::registerSoundTable();  // as the other screens do
        }
        for (const auto& entry : audioManager->sounds) {
            AudioManager::playSoundbyName(entry.name);
        }
        AudioManager::playMusicbyName("LevelTheme", true);
        AudioManager::playSoundbyName("GameOver");  // the longest effect, surely still sounding at the end
        EXPECT_TRUE(isPlaying("GameOver"));
        EXPECT_TRUE(musicPlaying());
    }
    EXPECT_EQ(audioManager, nullptr);
}

}  // namespace

namespace {

// Far more registrations than the game makes: the list grows past the audio library's 256 playback sources for
// copies in flight, and every entry still has a voice that can sound.
TEST(AudioManager, ManyRegistrationsKeepAVoiceForEveryEntry) {
    constexpr int kTables = 12;
    SoundBoard board;
    for (int copy = 1; copy < kTables; ++copy) {
        Level::registerSoundTable();
    }
    ASSERT_EQ(audioManager->sounds.size(), static_cast<std::size_t>(kEffects * kTables));
    for (std::size_t i = 0; i < audioManager->sounds.size(); ++i) {
        sf::Sound& voice = audioManager->sounds[i].sound;
        voice.play();
        EXPECT_EQ(voice.getStatus(), sf::SoundSource::Playing) << "entry " << i;
        voice.stop();
    }
    AudioManager::playSoundbyName("Jump");
    EXPECT_TRUE(isPlaying("Jump"));
}

}  // namespace
