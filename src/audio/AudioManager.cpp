/*
 * Keeps effects and music tracks by name and plays them through the board that `audioManager`
 * points to. Registering an effect copies `blankSound`, then attaches the samples that `bufferFor`
 * decodes or finds again; a track stays a mere file name until `playMusicbyName` opens it in the
 * one shared player. Lookups scan in order of registration, and an unknown name does nothing.
 */
#include "audio/AudioManager.h"

#include "core/Globals.h"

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

void AudioManager::addSound(std::string file, std::string name) {
    if (audioManager == nullptr) {
        return;
    }
    auto& sounds = audioManager->sounds;
    sounds.push_back(audioManager->blankSound);
    SoundEntry& entry = sounds.back();
    // Never null: a file that failed to load still gives a buffer, so the dereference below holds
    // and the entry exists under its name.
    entry.buffer = audioManager->bufferFor(file);
    entry.sound.setBuffer(*entry.buffer);
    entry.name = std::move(name);
}

void AudioManager::playSoundbyName(std::string name) {
    if (audioManager == nullptr) {
        return;
    }
    for (SoundEntry& entry : audioManager->sounds) {
        if (entry.name == name) {
            entry.sound.play();  // restarts a sound that is still playing: one name never overlaps itself
            return;
        }
    }
}

void AudioManager::stopAllSounds() {
    if (audioManager == nullptr) {
        return;
    }
    for (SoundEntry& entry : audioManager->sounds) {
        entry.sound.stop();
    }
}

void AudioManager::addMusic(std::string file, std::string name) {
    if (audioManager == nullptr) {
        return;
    }
    audioManager->musicTracks.push_back(MusicEntry{std::move(file), std::move(name)});
}

void AudioManager::playMusicbyName(std::string name, bool loop) {
    if (audioManager == nullptr) {
        return;
    }
    for (const MusicEntry& track : audioManager->musicTracks) {
        if (track.name == name) {
            sf::Music& music = audioManager->music;
            music.openFromFile(track.file);  // stops whatever was playing; a missing file leaves silence
            music.play();
            // Replaces the looping set by the constructor or by the track before, since the player
            // is shared.
            music.setLoop(loop);
            return;
        }
    }
}

void AudioManager::stopAllMusic() {
    if (audioManager == nullptr) {
        return;
    }
    audioManager->music.stop();
}

void AudioManager::pauseMusic() {
    if (audioManager == nullptr || audioManager->music.getStatus() != sf::SoundSource::Playing) {
        return;
    }
    audioManager->music.pause();
}

void AudioManager::resumeMusic() {
    // Only a paused track may go on: play() would start a playing track again from its beginning,
    // and would start a stopped one.
    if (audioManager == nullptr || audioManager->music.getStatus() != sf::SoundSource::Paused) {
        return;
    }
    audioManager->music.play();
}

void AudioManager::setMusicVolume(int percent) {
    if (audioManager == nullptr) {
        return;
    }
    // Scales the mixed level, not the library's full range: 100 percent gives 50, and 50 percent
    // gives 25.
    audioManager->music.setVolume(kMusicVolume * static_cast<float>(percent) / 100.f);
}

void AudioManager::setEffectsVolume(int percent) {
    if (audioManager == nullptr) {
        return;
    }
    const float volume = kEffectsVolume * static_cast<float>(percent) / 100.f;
    // The template changes too, so effects registered later start at this volume.
    audioManager->blankSound.sound.setVolume(volume);
    for (SoundEntry& entry : audioManager->sounds) {
        entry.sound.setVolume(volume);
    }
}

const sf::SoundBuffer* AudioManager::bufferFor(const std::string& file) {
    // Every screen registers the same files; decode each once. A file that failed is tried again next time, so
    // every registration of a missing file is reported like the first.
    auto found = buffersByFile.find(file);
    if (found != buffersByFile.end()) {
        return found->second;
    }
    // Each buffer is allocated on its own, so its address stays the same when the vector grows;
    // the entries and `buffersByFile` hold plain pointers to it.
    buffers.push_back(std::make_unique<sf::SoundBuffer>());
    sf::SoundBuffer* buffer = buffers.back().get();
    if (buffer->loadFromFile(file)) {
        buffersByFile[file] = buffer;
    }
    return buffer;
}
