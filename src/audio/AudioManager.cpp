/*
 * Runs the game's sound effects and its one music stream through static calls that act on the
 * board behind `audioManager`. Effects and tracks are registered first, then found by a search in
 * order of registration; an unknown name does nothing. Music is kept twice: as a record in
 * `gameState.music`, timed in steps by `stepsBegun`, and as the real player. Starting, stopping,
 * pausing and resuming update the record and, unless the thread is silenced, the player too.
 * `holdPlayer` touches the player alone, and `followGame` later brings it back in line with the
 * record.
 */
#include "audio/AudioManager.h"

#include "core/GameMemory.h"
#include "core/Globals.h"
#include "core/SimulationStep.h"

#include <cmath>

namespace {

thread_local bool silenced = false;  // see AudioManager::Silence

}  // namespace

// Keeps the earlier value instead of assuming false, so these can nest: when an inner one ends it
// puts back true, and the thread stays silent until the outer one ends.
AudioManager::Silence::Silence() : before(silenced) {
    silenced = true;
}

AudioManager::Silence::~Silence() {
    silenced = before;
}

AudioManager::AudioManager() {
    music.setLoop(true);
    music.setVolume(kMusicVolume);
    blankSound.sound.setVolume(kEffectsVolume);
}

AudioManager::~AudioManager() {
    // Silence every voice before the buffers they play go away.
    blankSound.sound.stop();
    music.stop();
    for (SoundEntry& entry : sounds) {
        entry.sound.stop();
    }
}

// Every operation below allocates and frees outside the game's memory: what the board keeps (names copied, never
// moved in from the game's strings) is the process's.
void AudioManager::addSound(std::string file, std::string name) {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    auto& sounds = audioManager->sounds;
    sounds.push_back(audioManager->blankSound);
    SoundEntry& entry = sounds.back();
    entry.buffer = audioManager->bufferFor(file);
    // The pointer is never null: a file that did not load gives an empty buffer, so the entry
    // still exists under its name but makes no sound.
    entry.sound.setBuffer(*entry.buffer);
    entry.name = name;
}

void AudioManager::playSoundbyName(std::string name) {
    if (audioManager == nullptr || silenced) {
        return;
    }
    GameMemory::Outside outside;
    for (SoundEntry& entry : audioManager->sounds) {
        if (entry.name == name) {
            entry.sound.play();  // restarts a sound that is still playing: one name never overlaps itself
            return;
        }
    }
}

void AudioManager::stopAllSounds() {
    if (audioManager == nullptr || silenced) {
        return;
    }
    GameMemory::Outside outside;
    for (SoundEntry& entry : audioManager->sounds) {
        entry.sound.stop();
    }
}

void AudioManager::addMusic(std::string file, std::string name) {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    audioManager->musicTracks.push_back(MusicEntry{file, name});
}

void AudioManager::playMusicbyName(std::string name, bool loop) {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    const std::vector<MusicEntry>& tracks = audioManager->musicTracks;
    for (std::size_t track = 0; track < tracks.size(); ++track) {
        if (tracks[track].name == name) {
            // A fresh record, so that time the previous track spent held does not count against
            // this one. It is written before the silence check and before the file is opened, so
            // the game's state comes out the same whether or not the track is heard.
            MusicState started;
            started.track = static_cast<int>(track);
            started.loops = loop;
            started.startedAt = stepsBegun;
            gameState.music = started;
            if (silenced) {
                return;
            }
            sf::Music& music = audioManager->music;
            // `open` does nothing for a track that is already open, so this stop is what makes
            // playing the same track again begin at its start.
            music.stop();
            if (audioManager->open(started.track)) {  // a missing file leaves silence
                music.play();
                music.setLoop(loop);
            }
            return;
        }
    }
}

void AudioManager::stopAllMusic() {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    gameState.music = MusicState();
    if (!silenced) {
        audioManager->music.stop();
    }
}

void AudioManager::pauseMusic() {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    MusicState& music = gameState.music;
    // A second pause must not move `heldSince`. Paused at step 100, again at 130 and resumed at
    // 160, the track was held for 60 steps, not 30.
    if (music.playing() && !music.held) {
        music.held = true;
        music.heldSince = stepsBegun;
    }
    if (!silenced && audioManager->music.getStatus() == sf::SoundSource::Playing) {
        audioManager->music.pause();
    }
}

void AudioManager::resumeMusic() {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    MusicState& music = gameState.music;
    if (music.held) {
        music.heldSteps += stepsBegun - music.heldSince;
        music.held = false;
    }
    // Only a paused player is resumed, because `play` on a stream that is already playing restarts
    // it from the beginning.
    if (!silenced && audioManager->music.getStatus() == sf::SoundSource::Paused) {
        audioManager->music.play();
    }
}

void AudioManager::setMusicVolume(int percent) {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    // The percentage scales the mixed level, not the library's full range: 50 percent gives 25 of
    // 100.
    audioManager->music.setVolume(kMusicVolume * static_cast<float>(percent) / 100.f);
}

void AudioManager::setEffectsVolume(int percent) {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    const float volume = kEffectsVolume * static_cast<float>(percent) / 100.f;
    audioManager->blankSound.sound.setVolume(volume);
    for (SoundEntry& entry : audioManager->sounds) {
        entry.sound.setVolume(volume);
    }
}

void AudioManager::holdPlayer() {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    for (SoundEntry& entry : audioManager->sounds) {
        entry.sound.stop();
    }
    if (audioManager->music.getStatus() == sf::SoundSource::Playing) {
        audioManager->music.pause();
    }
}

void AudioManager::followGame() {
    if (audioManager == nullptr) {
        return;
    }
    GameMemory::Outside outside;
    AudioManager& board = *audioManager;
    for (SoundEntry& entry : board.sounds) {
        entry.sound.stop();
    }
    const MusicState& wanted = gameState.music;
    sf::Music& music = board.music;
    if (!wanted.playing() || !board.open(wanted.track)) {
        music.stop();
        return;
    }
    // The place the game's steps say, in the track's own time: around and around a loop; past its end, over.
    const double length = music.getDuration().asSeconds();
    double at = static_cast<double>(wanted.stepsPlayed(stepsBegun)) * SimulationStep::kSeconds;
    // At 200 seconds, a looping track of 90 seconds stands at 20, while one that does not loop is
    // over. A length of zero skips `fmod`, which would give no number, and ends in the stop below.
    if (wanted.loops && length > 0.0) {
        at = std::fmod(at, length);
    } else if (at >= length) {
        music.stop();
        return;
    }
    music.setLoop(wanted.loops);
    const sf::SoundSource::Status wantedStatus = wanted.held ? sf::SoundSource::Paused : sf::SoundSource::Playing;
    const sf::SoundSource::Status status = music.getStatus();
    // A stopped player is never near enough: its offset reads zero, which would match a place
    // close to the track's start and leave it silent.
    if (status != sf::SoundSource::Stopped &&
        std::abs(static_cast<double>(music.getPlayingOffset().asSeconds()) - at) <= kNearEnough) {
        if (status != wantedStatus) {
            wanted.held ? music.pause() : music.play();
        }
        return;
    }
    // SFML moves a stream only while it is playing or paused, so a stopped one is started first.
    // The hold comes before the move, so a held track does not sound from its new place.
    if (status == sf::SoundSource::Stopped) {
        music.play();
    }
    // Moving a stream keeps it playing or held as it was.
    if (wanted.held) {
        music.pause();
    } else if (music.getStatus() == sf::SoundSource::Paused) {
        music.play();
    }
    music.setPlayingOffset(sf::seconds(static_cast<float>(at)));
}

bool AudioManager::open(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= musicTracks.size()) {
        return false;
    }
    if (openTrack == track) {
        return true;
    }
    // Cleared before the attempt, since a failed open also loses the file that was open before;
    // asking for that earlier track again must then reopen it.
    openTrack = -1;
    if (!music.openFromFile(musicTracks[static_cast<std::size_t>(track)].file)) {
        return false;
    }
    openTrack = track;
    return true;
}

const sf::SoundBuffer* AudioManager::bufferFor(const std::string& file) {
    // Every screen registers the same files; decode each once. A file that failed is tried again next time, so
    // every registration of a missing file is reported like the first.
    auto found = buffersByFile.find(file);
    if (found != buffersByFile.end()) {
        return found->second;
    }
    // Each buffer has its own allocation, so the pointers held by entries and by the map stay
    // valid as this vector grows. One that fails to load is kept too, because its entry points to
    // it.
    buffers.push_back(std::make_unique<sf::SoundBuffer>());
    sf::SoundBuffer* buffer = buffers.back().get();
    if (buffer->loadFromFile(file)) {
        buffersByFile[file] = buffer;
    }
    return buffer;
}
