// pellimor-sound: builds every sound effect and music track of the game from the text recipes beside it, and
// checks the finished files.
//
//   pellimor-sound generate RECIPE_FOLDER OUTPUT_FOLDER   reads effects.txt and music/*.txt, writes NAME.ogg
//   pellimor-sound --check AUDIO_FOLDER                   checks the 18 files the game plays
//
// Exit status (the tools' shared convention, ToolExit.h): 0 done, 1 a mistake in a recipe (named with its file and
// line) or a file that fails the check, 2 a file that cannot be read or written, 64 a wrong command line.

#include "AudioCheck.h"
#include "EffectBook.h"
#include "OggExporter.h"
#include "RecipeLine.h"
#include "SongScore.h"
#include "ToolExit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

constexpr const char* kTool = "pellimor-sound";
constexpr double kBytesPerKilobyte = 1024.0;
// Kept under what the check accepts, so a file that passes here passes there.
constexpr double kMaxDecodedPeak = AudioCheck::kMaxPeak - 0.05;

// A recipe file that cannot be read at all; told apart from a mistake inside one.
struct UnreadableFile {
    std::string path;
};

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    if (!file) {
        throw UnreadableFile{path.string()};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool exportOne(const Composition& composition, const fs::path& outFolder) {
    const std::vector<sf::Int16> samples = OggExporter::render(composition);
    const fs::path path = outFolder / (composition.name + ".ogg");
    if (!OggExporter::writeWithinPeak(samples, path.string(), kMaxDecodedPeak)) {
        ToolExit::report(kTool, path.string() + ": cannot be written within the loudness limit");
        return false;
    }
    std::cout << std::left << std::setw(20) << composition.name << std::right << std::fixed << std::setprecision(3)
              << std::setw(8) << static_cast<double>(samples.size()) / OggExporter::kSampleRate << " s"
              << std::setprecision(1) << std::setw(9) << fs::file_size(path) / kBytesPerKilobyte << " KiB\n";
    return true;
}

int generate(const fs::path& recipes, const fs::path& outFolder) {
    std::vector<Composition> compositions = EffectBook::read(readFile(recipes / "effects.txt"), "effects.txt");
    std::vector<fs::path> songs;
    for (const auto& entry : fs::directory_iterator(recipes / "music")) {
        if (entry.path().extension() == ".txt") {
            songs.push_back(entry.path());
        }
    }
    std::sort(songs.begin(), songs.end());
    for (const fs::path& song : songs) {
        compositions.push_back(SongScore::read(readFile(song), "music/" + song.filename().string()));
    }
    fs::create_directories(outFolder);
    bool allWritten = true;
    for (const Composition& composition : compositions) {
        allWritten = exportOne(composition, outFolder) && allWritten;
    }
    return allWritten ? ToolExit::kOk : ToolExit::kFileFault;
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "generate") {
            return generate(args[1], args[2]);
        }
        if (args.size() == 2 && args[0] == "--check") {
            const int failures = AudioCheck(AudioCheck::gameFiles()).run(args[1], std::cout);
            std::cout << (failures == 0 ? "all audio files pass\n" : "some audio files fail\n");
            return failures == 0 ? ToolExit::kOk : ToolExit::kContentFault;
        }
    } catch (const RecipeError& error) {
        ToolExit::report(kTool, error.what());
        return ToolExit::kContentFault;
    } catch (const UnreadableFile& unreadable) {
        ToolExit::report(kTool, unreadable.path + ": cannot be read");
        return ToolExit::kFileFault;
    } catch (const fs::filesystem_error& error) {
        ToolExit::report(kTool, error.path1().string() + ": " + error.code().message());
        return ToolExit::kFileFault;
    }
    std::cerr << "usage: pellimor-sound generate RECIPE_FOLDER OUTPUT_FOLDER\n"
                 "       pellimor-sound --check AUDIO_FOLDER\n";
    return ToolExit::kUsage;
}
