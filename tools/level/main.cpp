// pellimor-level: turns the level's text source into the image the game loads, and helps review it.
//
//   pellimor-level build SOURCE OUT.png     write the level image
//   pellimor-level sketch SOURCE OUT.png    write a small overview picture of the level
//   pellimor-level compare EXPECTED.png ACTUAL.png
//                                           exit 0 when both images hold the same level, 1 when not
//
// Exit status: 0 success, 1 a mistake in the source (reported with its line) or images that differ,
// 2 a file that cannot be read or written, 64 a wrong command line.

#include "LevelImageComparer.h"
#include "LevelImageWriter.h"
#include "LevelSketchWriter.h"
#include "LevelSource.h"
#include "LevelSourceError.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitSourceError = 1;
constexpr int kExitFileError = 2;
constexpr int kExitUsage = 64;

using Arguments = std::vector<std::string>;

struct Command {
    const char *name;
    const char *usage;
    std::size_t argumentCount;
    int (*run)(const Arguments &arguments);
};

// Reads and checks a source; on failure prints the reason and leaves the exit status in `status`.
std::optional<LevelSource> loadSource(const std::string &path, int &status) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot read the level source\n";
        status = kExitFileError;
        return std::nullopt;
    }
    try {
        return LevelSource::parse(in);
    } catch (const LevelSourceError &error) {
        std::cerr << path << ":" << error.line() << ": " << error.message() << "\n";
        status = kExitSourceError;
        return std::nullopt;
    }
}

int saveImage(const sf::Image &image, const std::string &path) {
    if (!image.saveToFile(path)) {
        std::cerr << path << ": cannot write the image\n";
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
            std::cerr << arguments[i] << ": cannot read the image\n";
            return kExitFileError;
        }
    }
    std::string difference;
    if (!LevelImageComparer::equal(images[0], images[1], difference)) {
        std::cerr << arguments[1] << " differs from " << arguments[0] << ": " << difference << "\n";
        return kExitSourceError;
    }
    return kExitOk;
}

// Later subcommands (checks against the game's own loader) slot in here.
const std::vector<Command> &commands() {
    static const std::vector<Command> table = {
        {"build", "build SOURCE OUT.png", 2, runBuild},
        {"sketch", "sketch SOURCE OUT.png", 2, runSketch},
        {"compare", "compare EXPECTED.png ACTUAL.png", 2, runCompare},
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
            return arguments.size() == command.argumentCount ? command.run(arguments) : usage();
        }
    }
    return usage();
}
