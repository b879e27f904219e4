#pragma once

#include <optional>
#include <string>

// The light a level is played in: its sky picture and the tint of its scenery and ground. A level source says it
// with `look day|dusk|night`; a level image is always played by day.
enum class LevelLook { Day, Dusk, Night };

// The word a source writes for `look`, and the look a word names (none for a word that is not one).
const char* lookWord(LevelLook look);
std::optional<LevelLook> lookNamed(const std::string& word);
