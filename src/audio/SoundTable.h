#pragma once

// Every sound the game plays, by the short name the game asks for it with: 15 effects and 3 music tracks under
// the audio folder. Every screen registers the whole table with the sound board, which keeps the first
// registration of each name; the sound tool checks exactly these files.
namespace SoundTable {

constexpr const char* kFolder = "Assets/Audio/";

struct Entry {
    const char* name;      // what the game plays it by
    const char* fileName;  // in kFolder
    bool music;            // streamed; otherwise a short effect held in memory
};

constexpr Entry kEntries[] = {
    {"1UP", "1UP.ogg", false},
    {"Jump", "Jump.ogg", false},
    {"BlockBreak", "BlockBreak.ogg", false},
    {"CollectCoin", "CollectCoin.ogg", false},
    {"Death", "Death.ogg", false},
    {"FlagMove", "FlagMove.ogg", false},
    {"GameOver", "GameOver.ogg", false},
    {"Kick", "Kick.ogg", false},
    {"LevelComplete", "LevelComplete.ogg", true},
    {"LevelTheme", "LevelTheme.ogg", true},
    {"PowerDown", "LosePowerUp.ogg", false},
    {"Pause", "Pause.ogg", false},
    {"PowerUp", "PowerUp.ogg", false},
    {"ReleaseItem", "ReleaseItem.ogg", false},
    {"ScoreBeep", "ScoreBeep.ogg", false},
    {"Collide", "Collide.ogg", false},
    {"Squish", "SquishEnemy.ogg", false},
    {"Victory", "Victory.ogg", true},
};

}  // namespace SoundTable
