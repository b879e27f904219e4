// Looking for a sound device, and the game without one: no sound board, every sound call a harmless no-op, one line
// said once, and the level played to its end as with sound.

#include "audio/SoundDevice.h"

#include "audio/AudioManager.h"
#include "audio/SoundTable.h"
#include "core/Globals.h"
#include "replay/ReplayPlayer.h"
#include "screens/MainGame.h"
#include "session/Session.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

using namespace testing_support;

namespace {

constexpr const char* kRecording = "tests/playthrough/replays/1-1-solved.replay";  // title to victory, count-down

// What the child game below reports through its exit status.
enum Verdict { Silent = 0, BoardBuilt, RecordingUnreadable, EndedElsewhere, SecondBoardBuilt };

// Every sound call the game makes, with every name it makes them with, on whatever board there is (or none).
void soundEverything() {
    for (const SoundTable::Entry& entry : SoundTable::kEntries) {
        const std::string file = std::string(SoundTable::kFolder) + entry.fileName;
        if (entry.music) {
            AudioManager::addMusic(file, entry.name);
            AudioManager::playMusicbyName(entry.name, true);
            AudioManager::pauseMusic();
            AudioManager::resumeMusic();
        } else {
            AudioManager::addSound(file, entry.name);
            AudioManager::playSoundbyName(entry.name);
        }
    }
    AudioManager::setMusicVolume(30);
    AudioManager::setEffectsVolume(70);
    AudioManager::stopAllSounds();
    AudioManager::stopAllMusic();
}

// A game from the title to the victory on a machine without a sound device, then a second session as the editor's
// test play builds one. Its own data folders, removed again before it ends.
Verdict playWithoutADevice() {
    TemporaryFolder folder;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
        setenv(variable, (folder.path / variable).c_str(), 1);
    }
    // Read by the audio library when it is first used, which in this fresh process is still to come.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    const Replay::ReadResult loaded = Replay::load(kRecording, MainGame::kLevelFile);
    if (!loaded.replay) {
        return RecordingUnreadable;
    }
    {
        ScopedGlobals globals;
        Session session(nullptr, MainGame::kLevelFile, Settings(), Session::Sound::On);
        if (audioManager != nullptr) {
            return BoardBuilt;
        }
        soundEverything();
        ReplayPlayer player(*loaded.replay);
        session.stepHook = &player;
        for (std::uint64_t step = 0; player.wantsMoreSteps() && step <= loaded.replay->stepCount; ++step) {
            session.step();
        }
        if (!player.finished() || !(Session::outcome() == loaded.replay->outcome)) {
            return EndedElsewhere;
        }
    }
    ScopedGlobals globals;
    Session testPlay(nullptr, MainGame::kLevelFile, Settings(), Session::Sound::On);
    soundEverything();
    return audioManager == nullptr ? Silent : SecondBoardBuilt;
}

TEST(SoundDevice, TheSuitesNullDriverIsADeviceAndNothingIsSaid) {
    std::ostringstream notes;
    testing::internal::CaptureStderr();
    const bool opens = SoundDevice::opens();
    const bool present = SoundDevice::present(notes);
    std::cerr << "after the look" << std::endl;  // standard error is back where it was
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(opens);
    EXPECT_TRUE(present);
    EXPECT_EQ(notes.str(), "");
    EXPECT_EQ(said, "after the look\n");
}

TEST(SoundDevice, WithADeviceTheGameBuildsItsBoard) {
    ScopedGlobals globals;
    TemporaryFolder folder;
    ScopedDataHome home(folder.path);
    Session session(nullptr, MainGame::kLevelFile, Settings(), Session::Sound::On);
    EXPECT_NE(audioManager, nullptr);
}

// In a process of its own: the audio library reads which driver to use once, when it is first used.
TEST(SoundDevice, WithoutADeviceTheGamePlaysSilentAndSaysSoOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(playWithoutADevice()), testing::ExitedWithCode(Silent),
                std::string("^") + SoundDevice::kAbsentLine + "\n$");
}

}  // namespace
