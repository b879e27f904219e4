/*
 * Plays both sides of the memory comparison with one program. The parent writes a list of asset
 * files, starts itself twice through a shell, one child after the other, and reads their standard
 * output as pairs of name and value. Each child enters at runChild, does one workload and prints
 * samples as it goes. A printed name with "game_" or "floor_" put in front becomes the key in the
 * map that measure returns, so renaming a printed figure also changes the key its readers look up.
 */
#include "MemoryProbe.h"

#include "app/Game.h"
#include "core/Globals.h"
#include "core/ProcessMemory.h"
#include "screens/Level.h"
#include "screens/MainGame.h"
#include "session/Session.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr std::size_t kLineLength = 512;

void print(const std::string& name, long value) {
    std::cout << name << " " << value << "\n";
}

// The prefix "startup" gives startup_resident_kb, startup_peak_kb and startup_heap_bytes.
void print(const std::string& prefix, const MemoryProbe::Sample& sample) {
    print(prefix + "_resident_kb", sample.residentKb);
    print(prefix + "_peak_kb", sample.peakKb);
    print(prefix + "_heap_bytes", sample.heapBytes);
}

}  // namespace

MemoryProbe::Sample MemoryProbe::sample() {
    Sample now;
    now.residentKb = static_cast<long>(ProcessMemory::residentKilobytes());
    now.peakKb = static_cast<long>(ProcessMemory::peakResidentKilobytes());
    const struct mallinfo2 heap = mallinfo2();
    // The allocator counts blocks it mapped on their own apart from those in its arenas, so the
    // heap in use is the sum of both.
    now.heapBytes = static_cast<long>(heap.uordblks + heap.hblkhd);
    return now;
}

int MemoryProbe::runChild(const std::string& what) {
    if (what == "game") {
        return runGame();
    }
    const std::string floor = "floor:";
    // Matches only at the start: "floor:/tmp/a.list" runs the floor with "/tmp/a.list".
    if (what.rfind(floor, 0) == 0) {
        return runFloor(what.substr(floor.size()));
    }
    std::cerr << "unknown memory probe " << what << "\n";
    return 2;
}

// Start-up to the first displayed frame (which builds the level once), then the level resets one after the other.
int MemoryProbe::runGame() {
    auto game = std::make_unique<Game>();
    game->frame(kFrame);
    // Waits for the drawing to finish, so the sample includes the memory that it took.
    glFinish();
    print("startup", sample());
    currentLevel = mainGame;
    long heapLow = 0;
    long heapHigh = 0;
    for (int i = 1; i <= kResets; ++i) {
        {
            // As a step does: the level the reset builds belongs to the game, in its memory.
            const Session::Inside inside(*game->session());
            mainGame->resetLevel();
        }
        const Sample now = sample();
        // The first reset sets both bounds; starting from the initial 0 would leave the low one at
        // 0 for good.
        heapLow = i == 1 ? now.heapBytes : std::min(heapLow, now.heapBytes);
        heapHigh = i == 1 ? now.heapBytes : std::max(heapHigh, now.heapBytes);
        if (i == 1) {
            print("first_reset", now);
        }
        if (i == kResets) {
            print("last_reset", now);
        }
    }
    print("resets_heap_low_bytes", heapLow);
    print("resets_heap_high_bytes", heapHigh);
    game.reset();
    resetSharedValues();
    return 0;
}

// The same window, every picture the game shows decoded once into a texture, every font loaded and every sound
// effect decoded once, all held together, and one frame shown.
int MemoryProbe::runFloor(const std::string& listFile) {
    sf::RenderWindow window(sf::VideoMode(Game::kWindowWidth, Game::kWindowHeight, Game::kBitsPerPixel), Game::kTitle,
                            sf::Style::Close);
    // Everything is held by pointer until the function returns, so the sample below finds it all
    // in memory at once, and a growing vector moves pointers rather than copying textures.
    std::vector<std::unique_ptr<sf::Texture>> pictures;
    std::vector<std::unique_ptr<sf::SoundBuffer>> sounds;
    std::vector<std::unique_ptr<sf::Font>> fonts;
    std::ifstream list(listFile);
    std::string kind;
    std::string file;
    // The kind ends at the first space and the path is the rest of the line, so paths may contain
    // spaces: "picture Tile Maps/a.png" gives "picture" and "Tile Maps/a.png".
    while (list >> kind && std::getline(list >> std::ws, file)) {
        if (kind == "picture") {
            pictures.push_back(std::make_unique<sf::Texture>());
            pictures.back()->loadFromFile(file);
        } else if (kind == "sound") {
            sounds.push_back(std::make_unique<sf::SoundBuffer>());
            sounds.back()->loadFromFile(file);
        } else if (kind == "font") {
            fonts.push_back(std::make_unique<sf::Font>());
            fonts.back()->loadFromFile(file);
        }
    }
    window.clear(sf::Color::Black);
    window.display();
    glFinish();
    print("held", sample());
    print("pictures", static_cast<long>(pictures.size()));
    print("fonts", static_cast<long>(fonts.size()));
    print("sounds", static_cast<long>(sounds.size()));
    return 0;
}

std::map<std::string, double> MemoryProbe::measure(const std::set<std::string>& pictures,
                                                   const std::set<std::string>& fonts,
                                                   const std::set<std::string>& sounds, const std::string& listFile) {
    {
        // The enclosing block closes the list, and so writes it out in full, before the floor's
        // child reads it.
        std::ofstream list(listFile);
        for (const std::string& picture : pictures) {
            list << "picture " << picture << "\n";
        }
        for (const std::string& font : fonts) {
            list << "font " << font << "\n";
        }
        for (const std::string& sound : sounds) {
            list << "sound " << sound << "\n";
        }
    }
    std::map<std::string, double> figures;
    // "last_reset_peak_kb" from the child becomes "game_last_reset_peak_kb". A child that failed
    // adds no keys, so callers must check that a key is there before using it.
    for (const auto& [name, value] : runAndRead("game")) {
        figures["game_" + name] = value;
    }
    for (const auto& [name, value] : runAndRead("floor:" + listFile)) {
        figures["floor_" + name] = value;
    }
    return figures;
}

std::map<std::string, double> MemoryProbe::runAndRead(const std::string& what) {
    // Resolved here because inside the shell's command /proc/self would mean the shell, not this
    // program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Without the allocator's per-thread cache of freed blocks, which it counts as in use, the heap figure counts
    // exactly the blocks the program holds; both sides run so.
    const std::string command = "GLIBC_TUNABLES=glibc.malloc.tcache_count=0 '" + self + "' '" + kArgument + what + "'";
    std::map<std::string, double> figures;
    std::FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        return figures;
    }
    char line[kLineLength];
    while (std::fgets(line, sizeof line, child) != nullptr) {
        std::istringstream words(line);
        std::string name;
        double value = 0.0;
        // Lines that are not a word followed by a number, such as a library's message, are passed
        // over.
        if (words >> name >> value) {
            figures[name] = value;
        }
    }
    const int status = pclose(child);
    // This is the wait status, not the bare exit code: a child that returns 2 shows as 512.
    // Figures printed before a failure are dropped, so a half-finished run is never taken for a
    // measurement.
    if (status != 0) {
        std::cerr << "memory probe " << what << " ended with status " << status << "\n";
        figures.clear();
    }
    return figures;
}
