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
//
// The board is the process's, never a part of a game's memory (GameMemory): the library's voices, the sets of
// voices each sample keeps and the audio device itself are made at first use and shared, and the music's player
// streams on a thread of its own that writes to its fields and allocates as it goes. A game put back at an earlier
// step must not put any of that back. So the board is built and every one of its operations runs outside the game's
// memory, and the game keeps only where its music stands (MusicState, in the thread's GameState), which
// `followGame` puts the player back to after a restore.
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
    // Puts the board where the thread's game says it stands, for a game just put back at an earlier step: the
    // music's track, its place (the steps it has played, around its length when it loops; past the end of one
    // that does not, silence) and whether it is held. A player already within `kNearEnough` of that place on that
    // track is left alone, so the music does not stutter. The effects still sounding are stopped: they were the
    // steps the game no longer has. Costs up to a few tens of milliseconds when the music moves (its thread is
    // stopped and started again): call it once the game stands where it goes on from, not after every restore.
    static void followGame();
    static constexpr float kNearEnough = 0.1f;  // seconds
    // Holds the music's player and stops every effect, and leaves the game's music state as it is: the game is
    // going back (the rewind), and `followGame` puts the player where the game stands once it plays on.
    static void holdPlayer();

    // While one lives, this thread's game is not heard: the board keeps the game's music state as ever, but plays,
    // stops and holds nothing. The steps a rewind plays again to reach an earlier one were heard the first time.
    class Silence {
    public:
        Silence();
        ~Silence();
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

    private:
        bool before;
    };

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
    int openTrack = -1;     // the track `music` has open, by its place in `musicTracks`; -1 for none

private:
    const sf::SoundBuffer* bufferFor(const std::string& file);
    // Opens the track unless it is open already; false when its file cannot be read.
    bool open(int track);
};
