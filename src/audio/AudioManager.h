#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The game's sound board: every effect and music track is registered under a short name and played by that name.
// Effects are decoded when registered; music streams from its file through one player, so one track plays at a
// time. Names may be registered many times (every screen registers the whole table); the first one plays.
class AudioManager {
public:
    static constexpr float kMusicVolume = 50.f;     // the level the music was mixed to play at, of 100
    static constexpr float kEffectsVolume = 100.f;  // the effects' level, the library's full volume

    struct SoundEntry {
        sf::Sound sound;
        std::string name;
        const sf::SoundBuffer* buffer = nullptr;  // owned by the board, which outlives every entry
    };

    struct MusicEntry {
        std::string file;  // opened each time the track starts
        std::string name;
    };

    AudioManager();
    ~AudioManager();

    // The operations below act on the one board behind `audioManager`; without a board they do nothing.
    static void addSound(std::string file, std::string name);
    static void playSoundbyName(std::string name);
    static void stopAllSounds();
    static void addMusic(std::string file, std::string name);
    static void playMusicbyName(std::string name, bool loop);
    static void stopAllMusic();
    // Holds the playing track where it is, and lets a held track play on from there.
    static void pauseMusic();
    static void resumeMusic();
    // The player's volumes, in percent of the levels above: heard at once on what plays now, and kept for every
    // effect registered later.
    static void setMusicVolume(int percent);
    static void setEffectsVolume(int percent);

    // Decoded samples, one per distinct file; declared first so that they outlive every sound that plays them.
    std::vector<std::unique_ptr<sf::SoundBuffer>> buffers;
    std::map<std::string, const sf::SoundBuffer*> buffersByFile;
    // A deque, not a vector: growing never copies the entries. Every copy of a voice holds its own playback
    // source, and the audio library has only 256 of them; copying a hundred or more entries at once would leave
    // the later copies without a voice.
    std::deque<SoundEntry> sounds;
    std::vector<MusicEntry> musicTracks;
    sf::Music music;
    SoundEntry blankSound;  // each new effect entry starts as a copy of this, volume included

private:
    const sf::SoundBuffer* bufferFor(const std::string& file);
};
