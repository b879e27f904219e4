// pellimor-level: turns the level's text source into the image the game loads, and helps review it.
//
//   pellimor-level build SOURCE OUT.png     write the level image
//   pellimor-level sketch SOURCE OUT.png    write a small overview picture of the level
//   pellimor-level compare EXPECTED.png ACTUAL.png
//                                           exit 0 when both images hold the same level, 1 when not
//   pellimor-level check LEVEL.png          report what the game will make of a level image
//   pellimor-level preview LEVEL.png OUT.png [--scale S] [--grid]
//                                           draw the whole level as the game shows it at the start
//   pellimor-level swatches DIR             write a colour square per marker colour, for the legend
//
// Exit status (the tools' shared convention, ToolExit.h): 0 success (for check: no errors, warnings allowed; for
// play: the game ended normally), 1 a mistake in the source (reported with its line), images that differ or a level
// with errors, 2 a file that cannot be read or written (or, for check, preview and play, no X display to load the
// game's textures with; for play, a game that cannot be started), 64 a wrong command line.

#ifdef PELLIMOR_LEVEL_WITH_GAME
#include "LevelChecker.h"
#include "LevelPlayer.h"
#include "LevelPreview.h"

#include "app/AssetLocator.h"
#include "level/MarkerColour.h"
#endif
#include "LevelImageComparer.h"
#include "LevelImageWriter.h"
#include "LevelSketchWriter.h"
#include "LevelSource.h"
#include "LevelSourceError.h"
#include "ToolExit.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kTool = "pellimor-level";
constexpr int kExitOk = ToolExit::kOk;
constexpr int kExitSourceError = ToolExit::kContentFault;
constexpr int kExitFileError = ToolExit::kFileFault;
constexpr int kExitUsage = ToolExit::kUsage;

using Arguments = std::vector<std::string>;

int usage();

struct Command {
    const char* name;
    const char* usage;
    std::size_t argumentCount;
    std::size_t optionalCount;  // options that may follow the arguments
    int (*run)(const Arguments& arguments);
};

// Reads and checks a source; on failure prints the reason and leaves the exit status in `status`.
std::optional<LevelSource> loadSource(const std::string& path, int& status) {
    std::ifstream in(path);
    if (!in) {
        ToolExit::report(kTool, path + ": cannot read the level source");
        status = kExitFileError;
        return std::nullopt;
    }
    try {
        return LevelSource::parse(in);
    } catch (const LevelSourceError& error) {
        ToolExit::report(kTool, path + ":" + std::to_string(error.line()) + ": " + error.message());
        status = kExitSourceError;
        return std::nullopt;
    }
}

int saveImage(const sf::Image& image, const std::string& path) {
    if (!image.saveToFile(path)) {
        ToolExit::report(kTool, path + ": cannot write the image");
        return kExitFileError;
    }
    return kExitOk;
}

int runBuild(const Arguments& arguments) {
    int status = kExitOk;
    const auto level = loadSource(arguments[0], status);
    return level ? saveImage(LevelImageWriter::render(*level), arguments[1]) : status;
}

int runSketch(const Arguments& arguments) {
    int status = kExitOk;
    const auto level = loadSource(arguments[0], status);
    return level ? saveImage(LevelSketchWriter::render(*level), arguments[1]) : status;
}

int runCompare(const Arguments& arguments) {
    sf::Image images[2];
    for (int i = 0; i < 2; ++i) {
        if (!images[i].loadFromFile(arguments[i])) {
            ToolExit::report(kTool, arguments[i] + ": cannot read the image");
            return kExitFileError;
        }
    }
    std::string difference;
    if (!LevelImageComparer::equal(images[0], images[1], difference)) {
        ToolExit::report(kTool, arguments[1] + " differs from " + arguments[0] + ": " + difference);
        return kExitSourceError;
    }
    return kExitOk;
}

#ifdef PELLIMOR_LEVEL_WITH_GAME
constexpr std::size_t kPreviewOptionWords = 3;  // --scale S --grid

// The game's classes read their pictures from Assets/ relative to the working directory, as the game does; the
// tool moves to the game's folder after making the user's paths absolute: the repository it was built from, or
// wherever the game finds its assets (an installed tool uses the installed game's).
bool enterGameFolder(Arguments& paths) {
    if (const char* display = std::getenv("DISPLAY"); display == nullptr || *display == '\0') {
        ToolExit::report(kTool,
                         "this command loads the game's textures and needs an X display; run it under xvfb-run -a");
        return false;
    }
    for (auto& path : paths) {
        if (path.rfind("--", 0) != 0) {
            path = std::filesystem::absolute(path).string();
        }
    }
    std::vector<std::filesystem::path> places{PELLIMOR_GAME_FOLDER};
    for (const auto& place : AssetLocator::programPlaces()) {
        places.push_back(place);
    }
    return AssetLocator::enterFirstHoldingAssets(places, std::cerr);
}

constexpr unsigned kSwatchSize = 16;

// One small square per marker colour, named after what it creates, for the level makers' legend.
int runSwatches(const Arguments& arguments) {
    for (const MarkerColour& row : MarkerColours::kTable) {
        if (row.creates == MarkerColour::Creates::Nothing) {
            continue;
        }
        std::string name = row.name;
        for (char& c : name) {
            c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
        }
        sf::Image swatch;
        swatch.create(kSwatchSize, kSwatchSize, sf::Color(row.colour.r, row.colour.g, row.colour.b));
        if (const int status = saveImage(swatch, arguments[0] + "/" + name + ".png"); status != kExitOk) {
            return status;
        }
    }
    return kExitOk;
}

// Checks the level image at `path` and prints the findings under the name `shown`, one per line, each with its
// pixel. kExitOk when there are no errors (warnings allowed).
int checkImage(const std::string& path, const std::string& shown) {
    std::vector<LevelProblem> problems;
    if (!LevelChecker::check(path, problems)) {
        std::cerr << shown << ": cannot read the level image\n";
        return kExitFileError;
    }
    bool errors = false;
    for (const auto& problem : problems) {
        const bool error = problem.severity == LevelProblem::Severity::Error;
        errors = errors || error;
        std::cout << shown << ": " << (error ? "error" : "warning") << " at (" << problem.at.x << ", " << problem.at.y
                  << "): " << problem.message << "\n";
    }
    return errors ? kExitSourceError : kExitOk;
}

int runCheck(const Arguments& given) {
    Arguments arguments = given;
    if (!enterGameFolder(arguments)) {
        return kExitFileError;
    }
    return checkImage(arguments[0], given[0]);
}

// Builds the source into `image` and checks it; mistakes and findings are printed under the source's name.
int buildAndCheck(const std::string& source, const std::string& shown, const std::string& image) {
    int status = kExitOk;
    const auto level = loadSource(source, status);
    if (!level) {
        return status;
    }
    if (status = saveImage(LevelImageWriter::render(*level), image); status != kExitOk) {
        return status;
    }
    return checkImage(image, shown);
}

// A new, empty file for the level image in the system's temporary folder; empty when none can be made.
std::string makeTemporaryImage() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    std::string name = ((error ? std::filesystem::path("/tmp") : folder) / "pellimor-level-XXXXXX.png").string();
    const int file = mkstemps(name.data(), static_cast<int>(std::strlen(".png")));
    if (file < 0) {
        return {};
    }
    close(file);
    return name;
}

std::filesystem::file_time_type lastSaved(const std::string& path) {
    std::error_code error;
    return std::filesystem::last_write_time(path, error);
}

// The maker edits the source while the game runs: a save is built again into the image the game reads, so F5 in
// the game restarts on it. A source with a mistake or an error leaves the last good image in place.
void buildAgain(const std::string& source, const std::string& shown, const std::string& image) {
    // Built beside the image and moved over it in one step, so the game never reads half a picture.
    const std::string next = image.substr(0, image.size() - std::strlen(".png")) + "-next.png";
    if (buildAndCheck(source, shown, next) == kExitOk && std::rename(next.c_str(), image.c_str()) == 0) {
        std::cout << shown << ": built again; press F5 in the game to play it" << std::endl;
    } else {
        std::cout << shown << ": not built again; the game keeps the last good level" << std::endl;
    }
    std::remove(next.c_str());
}

int runPlay(const Arguments& given) {
    Arguments arguments = given;
    if (!enterGameFolder(arguments)) {
        return kExitFileError;
    }
    const std::string image = makeTemporaryImage();
    if (image.empty()) {
        std::cerr << "cannot make a temporary level image\n";
        return kExitFileError;
    }
    int status = buildAndCheck(arguments[0], given[0], image);
    if (status == kExitOk) {
        const std::string game = LevelPlayer::findGame();
        std::cout << given[0] << ": playing in " << game << "; save the source and press F5 in the game to "
                  << "play your changes" << std::endl;
        auto seen = lastSaved(arguments[0]);
        const auto watch = [&] {
            if (const auto saved = lastSaved(arguments[0]); saved != seen) {
                seen = saved;
                buildAgain(arguments[0], given[0], image);
            }
        };
        std::string error;
        status = LevelPlayer::run(game, image, watch, error);
        if (status < 0) {
            std::cerr << error << "\n";
            status = kExitFileError;
        }
    }
    std::remove(image.c_str());
    return status;
}

// Reads --scale S and --grid; false on anything else.
bool readPreviewOptions(const Arguments& words, LevelPreview::Options& options) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--grid") {
            options.grid = true;
        } else if (words[i] == "--scale" && i + 1 < words.size()) {
            char* end = nullptr;
            options.scale = std::strtof(words[++i].c_str(), &end);
            if (end == words[i].c_str() || *end != '\0') {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

int runPreview(const Arguments& given) {
    LevelPreview::Options options;
    if (!readPreviewOptions(Arguments(given.begin() + 2, given.end()), options)) {
        return usage();
    }
    Arguments arguments = given;
    if (!enterGameFolder(arguments)) {
        return kExitFileError;
    }
    sf::Image picture;
    std::string error;
    if (!LevelPreview::render(arguments[0], options, picture, error)) {
        ToolExit::report(kTool, given[0] + ": " + error);
        return kExitFileError;
    }
    return saveImage(picture, arguments[1]);
}
#endif

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"build", "build SOURCE OUT.png", 2, 0, runBuild},
        {"sketch", "sketch SOURCE OUT.png", 2, 0, runSketch},
        {"compare", "compare EXPECTED.png ACTUAL.png", 2, 0, runCompare},
#ifdef PELLIMOR_LEVEL_WITH_GAME
        {"check", "check LEVEL.png                       (needs an X display: xvfb-run -a)", 1, 0, runCheck},
        {"swatches", "swatches DIR                          (one colour square per marker, for the legend)", 1, 0,
         runSwatches},
        {"preview", "preview LEVEL.png OUT.png [--scale S] [--grid]   (default scale 0.25; needs an X display)", 2,
         kPreviewOptionWords, runPreview},
        {"play", "play SOURCE                           (build, check and play it in the game; F5 reloads)", 1, 0,
         runPlay},
#endif
    };
    return table;
}

int usage() {
    std::cerr << "usage:\n";
    for (const auto& command : commands()) {
        std::cerr << "  pellimor-level " << command.usage << "\n";
    }
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string name = argv[1];
    const Arguments arguments(argv + 2, argv + argc);
    for (const auto& command : commands()) {
        if (name == command.name) {
            const bool fits = arguments.size() >= command.argumentCount &&
                              arguments.size() <= command.argumentCount + command.optionalCount;
            return fits ? command.run(arguments) : usage();
        }
    }
    return usage();
}
