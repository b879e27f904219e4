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
// Exit status (the tools' shared convention, ToolExit.h): 0 success (for check: no errors, warnings allowed), 1 a
// mistake in the source (reported with its line), images that differ or a level with errors, 2 a file that cannot
// be read or written (or, for check and preview, no X display to load the game's textures with), 64 a wrong
// command line.

#ifdef PELLIMOR_LEVEL_WITH_GAME
#include "LevelChecker.h"
#include "LevelPreview.h"

#include "level/MarkerColour.h"
#endif
#include "LevelImageComparer.h"
#include "LevelImageWriter.h"
#include "LevelSketchWriter.h"
#include "LevelSource.h"
#include "LevelSourceError.h"
#include "ToolExit.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char *kTool = "pellimor-level";
constexpr int kExitOk = ToolExit::kOk;
constexpr int kExitSourceError = ToolExit::kContentFault;
constexpr int kExitFileError = ToolExit::kFileFault;
constexpr int kExitUsage = ToolExit::kUsage;

using Arguments = std::vector<std::string>;

int usage();

struct Command {
    const char *name;
    const char *usage;
    std::size_t argumentCount;
    std::size_t optionalCount;  // options that may follow the arguments
    int (*run)(const Arguments &arguments);
};

// Reads and checks a source; on failure prints the reason and leaves the exit status in `status`.
std::optional<LevelSource> loadSource(const std::string &path, int &status) {
    std::ifstream in(path);
    if (!in) {
        ToolExit::report(kTool, path + ": cannot read the level source");
        status = kExitFileError;
        return std::nullopt;
    }
    try {
        return LevelSource::parse(in);
    } catch (const LevelSourceError &error) {
        ToolExit::report(kTool, path + ":" + std::to_string(error.line()) + ": " + error.message());
        status = kExitSourceError;
        return std::nullopt;
    }
}

int saveImage(const sf::Image &image, const std::string &path) {
    if (!image.saveToFile(path)) {
        ToolExit::report(kTool, path + ": cannot write the image");
        return kExitFileError;
    }
    return kExitOk;
}

int runBuild(const Arguments &arguments) {
    int status = kExitOk;
    const auto level = loadSource(arguments[0], status);
    return level ? saveImage(LevelImageWriter::render(*level), arguments[1]) : status;
}

int runSketch(const Arguments &arguments) {
    int status = kExitOk;
    const auto level = loadSource(arguments[0], status);
    return level ? saveImage(LevelSketchWriter::render(*level), arguments[1]) : status;
}

int runCompare(const Arguments &arguments) {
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
// tool moves to the game's folder after making the user's paths absolute.
bool enterGameFolder(Arguments &paths) {
    if (const char *display = std::getenv("DISPLAY"); display == nullptr || *display == '\0') {
        ToolExit::report(kTool,
                         "this command loads the game's textures and needs an X display; run it under xvfb-run -a");
        return false;
    }
    for (auto &path : paths) {
        if (path.rfind("--", 0) != 0) {
            path = std::filesystem::absolute(path).string();
        }
    }
    std::error_code error;
    std::filesystem::current_path(PELLIMOR_GAME_FOLDER, error);
    if (error) {
        ToolExit::report(kTool, std::string(PELLIMOR_GAME_FOLDER) + ": cannot enter the game's folder");
        return false;
    }
    return true;
}

constexpr unsigned kSwatchSize = 16;

// One small square per marker colour, named after what it creates, for the level makers' legend.
int runSwatches(const Arguments &arguments) {
    for (const MarkerColour &row : MarkerColours::kTable) {
        if (row.creates == MarkerColour::Creates::Nothing) {
            continue;
        }
        std::string name = row.name;
        for (char &c : name) {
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

int runCheck(const Arguments &given) {
    Arguments arguments = given;
    if (!enterGameFolder(arguments)) {
        return kExitFileError;
    }
    const std::string &path = arguments[0];
    std::vector<LevelProblem> problems;
    if (!LevelChecker::check(path, problems)) {
        ToolExit::report(kTool, given[0] + ": cannot read the level image");
        return kExitFileError;
    }
    bool errors = false;
    for (const auto &problem : problems) {
        const bool error = problem.severity == LevelProblem::Severity::Error;
        errors = errors || error;
        std::cout << given[0] << ": " << (error ? "error" : "warning") << " at (" << problem.at.x << ", "
                  << problem.at.y << "): " << problem.message << "\n";
    }
    return errors ? kExitSourceError : kExitOk;
}

// Reads --scale S and --grid; false on anything else.
bool readPreviewOptions(const Arguments &words, LevelPreview::Options &options) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--grid") {
            options.grid = true;
        } else if (words[i] == "--scale" && i + 1 < words.size()) {
            char *end = nullptr;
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

int runPreview(const Arguments &given) {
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

const std::vector<Command> &commands() {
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
#endif
    };
    return table;
}

int usage() {
    std::cerr << "usage:\n";
    for (const auto &command : commands()) {
        std::cerr << "  pellimor-level " << command.usage << "\n";
    }
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string name = argv[1];
    const Arguments arguments(argv + 2, argv + argc);
    for (const auto &command : commands()) {
        if (name == command.name) {
            const bool fits = arguments.size() >= command.argumentCount &&
                              arguments.size() <= command.argumentCount + command.optionalCount;
            return fits ? command.run(arguments) : usage();
        }
    }
    return usage();
}
