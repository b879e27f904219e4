// pellimor-level: turns the level's text source into the image the game loads, and helps review it.
//
//   pellimor-level build SOURCE OUT.png     write the level image
//   pellimor-level sketch SOURCE OUT.png    write a small overview picture of the level
//   pellimor-level compare EXPECTED.png ACTUAL.png
//                                           exit 0 when both images hold the same level, 1 when not
//   pellimor-level check LEVEL              report what the game will make of a level image or source
//   pellimor-level preview LEVEL.png OUT.png [--scale S] [--grid] [--path REPLAY]
//                                           draw the whole level as the game shows it at the start, and where
//                                           the hero goes in a replay
//   pellimor-level solve LEVEL [--out FILE] [--budget SECONDS]
//                                           check a level (source or image), then search for a way to the pole
//                                           and write it as a replay; exit 1 when none is found
//   pellimor-level check LEVEL.png --solve [--out FILE] [--budget SECONDS]
//                                           the same as solve
//   pellimor-level swatches DIR             write a colour square per marker colour, for the legend
//
// Exit status (the tools' shared convention, ToolExit.h): 0 success (for check: no errors, warnings allowed; for
// play: the game ended normally), 1 a mistake in the source (reported with its line), images that differ or a level
// with errors, 2 a file that cannot be read or written (or, for check, preview and play, no X display to load the
// game's textures with; for play, a game that cannot be started), 64 a wrong command line.

#include "LevelImageComparer.h"
#include "LevelSketchWriter.h"
#include "ToolExit.h"
#ifdef PELLIMOR_LEVEL_WITH_GAME
#include "LevelPlayer.h"
#include "LevelPreview.h"
#include "solver/LevelSolver.h"
#endif

#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "core/PngEncoder.h"
#include "core/TextReader.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#ifdef PELLIMOR_LEVEL_WITH_GAME
#include "app/AssetLocator.h"
#include "level/LevelMarkers.h"
#include "level/MarkerColour.h"
#include "levelsource/LevelChecker.h"
#include "levelsource/LevelSourceMarkers.h"
#include "replay/Replay.h"
#include "world/LevelFile.h"
#endif

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kTool = "pellimor-level";
constexpr int kExitOk = ToolExit::kOk;
constexpr int kExitSourceError = ToolExit::kContentFault;
constexpr int kExitFileError = ToolExit::kFileFault;
constexpr int kExitUsage = ToolExit::kUsage;
// The longest source read: the game's bound for a level source (tools/level/README.md).
constexpr std::size_t kMaxSourceBytes = LevelSource::kMaxBytes;
constexpr std::size_t kMaxImageBytes = 16 * 1024 * 1024;  // and a level image's
#ifdef PELLIMOR_LEVEL_WITH_GAME
static_assert(kMaxSourceBytes == LevelFile::kMaxSourceBytes, "the tool reads the sources the game reads");
static_assert(kMaxImageBytes == LevelFile::kMaxImageBytes, "the tool reads the images the game reads");
#endif

using Arguments = std::vector<std::string>;

int usage();

struct Command {
    const char* name;
    const char* usage;
    std::size_t argumentCount;
    std::size_t optionalCount;  // options that may follow the arguments
    int (*run)(const Arguments& arguments);
};

// A file's name as a message shows it: a name may hold any byte, and none that a terminal acts on reaches it.
std::string shownName(const std::string& path) {
    return TextReader::escaped(path);
}

// Reads and checks a source; on failure prints the reason and leaves the exit status in `status`. The source is read
// as the game reads a pack's: a plain file, never through a link, no longer than a source can be. A level checked is
// often one of a pack from someone else, and a link there may name any file of the player's.
std::optional<LevelSource> loadSource(const std::string& path, int& status) {
    OutsideFile file;
    if (!file.read(path, kMaxSourceBytes)) {
        ToolExit::report(kTool, shownName(path) + ": cannot read the level source: " + file.reason());
        status = kExitFileError;
        return std::nullopt;
    }
    std::istringstream in(file.takeBytes());
    try {
        return LevelSource::parse(in);
    } catch (const LevelSourceError& error) {
        ToolExit::report(kTool, shownName(path) + ":" + std::to_string(error.line()) + ": " + error.message());
        status = kExitSourceError;
        return std::nullopt;
    }
}

// Encoded in memory and written whole: a full disk is reported, and the image that was there stays as it was.
int saveImage(const sf::Image& image, const std::string& path) {
    AtomicFile file;
    std::string reason;
    if (!PngEncoder::write(image, path, file, reason)) {
        ToolExit::report(kTool, shownName(path) + ": cannot write the image: " + reason);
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
        OutsideFile file;
        if (!file.read(arguments[i], kMaxImageBytes)) {
            ToolExit::report(kTool, shownName(arguments[i]) + ": cannot read the image: " + file.reason());
            return kExitFileError;
        }
        if (!images[i].loadFromMemory(file.bytes().data(), file.bytes().size())) {
            ToolExit::report(kTool, shownName(arguments[i]) + ": cannot read the image");
            return kExitFileError;
        }
    }
    std::string difference;
    if (!LevelImageComparer::equal(images[0], images[1], difference)) {
        ToolExit::report(kTool,
                         shownName(arguments[1]) + " differs from " + shownName(arguments[0]) + ": " + difference);
        return kExitSourceError;
    }
    return kExitOk;
}

#ifdef PELLIMOR_LEVEL_WITH_GAME
constexpr std::size_t kPreviewOptionWords = 5;  // --scale S --grid --path REPLAY
constexpr std::size_t kSolveOptionWords = 4;    // --out FILE --budget SECONDS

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

// Prints the findings of a check under the name `shown`, one per line, each with its pixel, and how many more there
// were than are listed. kExitOk when there are no errors (warnings allowed).
int reportFindings(const std::vector<LevelProblem>& problems, std::size_t found, const std::string& shown) {
    // Errors come first: a level with any has one among those listed.
    bool errors = false;
    for (const auto& problem : problems) {
        const bool error = problem.severity == LevelProblem::Severity::Error;
        errors = errors || error;
        std::cout << shown << ": " << (error ? "error" : "warning") << " at (" << problem.at.x << ", " << problem.at.y
                  << "): " << problem.message << "\n";
    }
    if (found > problems.size()) {
        std::cout << shown << ": " << found - problems.size() << " more findings not listed (" << found << " in all)\n";
    }
    return errors ? kExitSourceError : kExitOk;
}

// Checks the level image at `path` and prints the findings under the name `shown`.
int checkImage(const std::string& path, const std::string& shown) {
    // Looked at first as the game looks at a pack's level: the image decoder would wait on a named pipe for ever.
    OutsideFile given;
    if (!given.look(path, LevelFile::kMaxImageBytes)) {
        ToolExit::report(kTool, shown + ": cannot read the level image: " + given.reason());
        return kExitFileError;
    }
    std::vector<LevelProblem> problems;
    const std::optional<std::size_t> found = LevelChecker::check(path, problems);
    if (!found) {
        std::cerr << shown << ": cannot read the level image\n";
        return kExitFileError;
    }
    return reportFindings(problems, *found, shown);
}

// Checks the level a source builds: the markers the game reads from the very image `build` writes, taken from the
// source without painting that image (a parsed source hides no marker and paints no colour the game ignores, so
// the image's own pixel check has nothing to add).
int checkSource(const std::string& source, const std::string& shown) {
    int status = kExitOk;
    const auto level = loadSource(source, status);
    if (!level) {
        return status;
    }
    std::vector<LevelMarkers::Marker> markers;
    LevelSourceMarkers::append(*level, markers);
    std::vector<LevelProblem> problems;
    const std::size_t found = LevelChecker::check(markers, static_cast<unsigned>(level->width()), problems);
    return reportFindings(problems, found, shown);
}

int runSolve(const Arguments& given);

// Checks a level image or source, with its findings printed under the name `shown`.
int checkLevel(const std::string& level, const std::string& shown) {
    return LevelFile::isSource(level) ? checkSource(level, shown) : checkImage(level, shown);
}

int runCheck(const Arguments& given) {
    if (given.size() > 1) {
        // `check LEVEL --solve [options]` is `solve LEVEL [options]`.
        if (given[1] != "--solve") {
            return usage();
        }
        Arguments solveArguments{given[0]};
        solveArguments.insert(solveArguments.end(), given.begin() + 2, given.end());
        return runSolve(solveArguments);
    }
    Arguments arguments = given;
    if (!enterGameFolder(arguments)) {
        return kExitFileError;
    }
    // A source is checked as the image it builds, which is the level the game plays from it.
    return checkLevel(arguments[0], shownName(given[0]));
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
    const std::string shown = shownName(given[0]);
    int status = buildAndCheck(arguments[0], shown, image);
    if (status == kExitOk) {
        const std::string game = LevelPlayer::findGame();
        std::cout << shown << ": playing in " << game << "; save the source and press F5 in the game to "
                  << "play your changes" << std::endl;
        auto seen = lastSaved(arguments[0]);
        const auto watch = [&] {
            if (const auto saved = lastSaved(arguments[0]); saved != seen) {
                seen = saved;
                buildAgain(arguments[0], shown, image);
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

// Reads --scale S, --grid and --path REPLAY (into `replayPath`); false on anything else.
bool readPreviewOptions(const Arguments& words, LevelPreview::Options& options, std::string& replayPath) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--grid") {
            options.grid = true;
        } else if (words[i] == "--path" && i + 1 < words.size()) {
            replayPath = std::filesystem::absolute(words[++i]).string();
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
    std::string replayPath;
    if (!readPreviewOptions(Arguments(given.begin() + 2, given.end()), options, replayPath)) {
        return usage();
    }
    Arguments arguments = given;
    if (!enterGameFolder(arguments)) {
        return kExitFileError;
    }
    std::vector<sf::Vector2f> heroPath;
    if (!replayPath.empty()) {
        Replay::ReadResult loaded = Replay::load(replayPath, arguments[0]);
        if (!loaded.replay) {
            ToolExit::report(kTool, loaded.error);
            return kExitFileError;
        }
        Replay::Outcome outcome;
        bool reachedPole = false;
        heroPath = LevelSolver::play(arguments[0], *loaded.replay, outcome, reachedPole);
    }
    sf::Image picture;
    std::string error;
    if (!LevelPreview::render(arguments[0], options, picture, error, heroPath)) {
        ToolExit::report(kTool, shownName(given[0]) + ": " + error);
        return kExitFileError;
    }
    return saveImage(picture, arguments[1]);
}
// Reads --out FILE and --budget SECONDS; false on anything else.
bool readSolveOptions(const Arguments& words, std::string& out, double& budget) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--out" && i + 1 < words.size()) {
            out = words[++i];
        } else if (words[i] == "--budget" && i + 1 < words.size()) {
            char* end = nullptr;
            budget = std::strtod(words[++i].c_str(), &end);
            if (end == words[i].c_str() || *end != '\0' || !(budget > 0.0) || !std::isfinite(budget)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// A whole number with a comma between each group of three digits: 15,168.
std::string grouped(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", value);
    return text;
}

// The path with its extension (if any) replaced by .replay.
std::string defaultReplayPath(const std::string& level) {
    return std::filesystem::path(level).replace_extension(".replay").string();
}

// Written beside and renamed over, as the game writes its recordings: a failed write leaves the old file whole.
bool writeReplay(const Replay& replay, const std::string& path, std::string& reason) {
    std::ostringstream text;
    replay.write(text);
    return AtomicFile().write(path, text.str(), reason);
}

// Proof, not promise: the way found is played back through the game's rules before its replay is written.
int keepWayFound(const LevelSolver::Result& result, const std::string& image, const std::string& shown,
                 const std::string& out, const std::string& shownOut) {
    Replay::Outcome outcome;
    bool reachedPole = false;
    LevelSolver::play(image, result.replay, outcome, reachedPole);
    if (!reachedPole || outcome != result.replay.outcome) {
        ToolExit::report(kTool, shown + ": the way found did not play back to the pole");
        return kExitSourceError;
    }
    if (std::string reason; !writeReplay(result.replay, out, reason)) {
        ToolExit::report(kTool, shownOut + ": cannot write the replay: " + reason);
        return kExitFileError;
    }
    std::cout << "finishable: the pole after "
              << oneDecimal(double(result.poleSteps) / double(SimulationStep::kStepsPerSecond)) << " s ("
              << grouped(result.poleSteps) << " steps); replay written to " << shownOut << std::endl;
    return kExitOk;
}

// The column of the source's grid that pixel `x` lies in.
long columnAt(float x) {
    return static_cast<long>(std::floor(x / float(LevelSource::kCellSize)));
}

// Where the attempts stopped, so the level's maker knows where to look: the hero's left edge and feet.
int reportNoWay(const LevelSolver::Result& result) {
    const sf::Vector2f at = result.furthest;
    std::cout << "no way to the pole found in " << oneDecimal(result.seconds) << " s"
              << (result.outOfTime ? " (the budget ran out)" : "") << "; the furthest attempt reached x "
              << std::lround(at.x) << ", y " << std::lround(at.y) << " (column " << columnAt(at.x) << ")" << std::endl;
    return kExitSourceError;
}

// What the search found, in the words and the status the command promises.
int reportSearch(const LevelSolver::Result& result, const std::string& image, const std::string& shown,
                 const std::string& out, const std::string& shownOut) {
    if (!result.error.empty()) {
        ToolExit::report(kTool, shown + ": " + result.error);
        return kExitFileError;
    }
    const int verdict = result.found ? keepWayFound(result, image, shown, out, shownOut) : reportNoWay(result);
    std::cout << "searched " << grouped(result.movesTried) << " moves in " << oneDecimal(result.seconds)
              << " s; peak memory " << grouped(result.peakKilobytes / 1024) << " MB" << std::endl;
    return verdict;
}

int runSolve(const Arguments& given) {
    std::string out;
    double budget = LevelSolver::kDefaultBudgetSeconds;
    if (!readSolveOptions(Arguments(given.begin() + 1, given.end()), out, budget)) {
        return usage();
    }
    const std::string shownOut = out.empty() ? defaultReplayPath(given[0]) : out;
    Arguments paths{given[0], shownOut};
    if (!enterGameFolder(paths)) {
        return kExitFileError;
    }
    const int status = checkLevel(paths[0], shownName(given[0]));
    // A level with errors is still searched, so its maker also sees how far the hero gets; it stays a failure. A
    // source with a mistake builds no level to search.
    std::string unplayable;
    if (status == kExitFileError || (status != kExitOk && !LevelFile::canRead(paths[0], unplayable))) {
        return status;
    }
    // The game plays a source itself: the search, its proof and the replay's level are the file given.
    const int verdict = reportSearch(LevelSolver::solve(paths[0], budget), paths[0], shownName(given[0]), paths[1],
                                     shownName(shownOut));
    return status != kExitOk ? status : verdict;
}
#endif

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"build", "build SOURCE OUT.png", 2, 0, runBuild},
        {"sketch", "sketch SOURCE OUT.png", 2, 0, runSketch},
        {"compare", "compare EXPECTED.png ACTUAL.png", 2, 0, runCompare},
#ifdef PELLIMOR_LEVEL_WITH_GAME
        {"check",
         "check LEVEL [--solve [--out FILE] [--budget SECONDS]]   (LEVEL a source or an image; needs xvfb-run -a)", 1,
         kSolveOptionWords + 1, runCheck},
        {"swatches", "swatches DIR                          (one colour square per marker, for the legend)", 1, 0,
         runSwatches},
        {"preview",
         "preview LEVEL.png OUT.png [--scale S] [--grid] [--path REPLAY]   (default scale 0.25; needs an X display)", 2,
         kPreviewOptionWords, runPreview},
        {"solve", "solve LEVEL [--out FILE] [--budget SECONDS]   (LEVEL a source or an image; needs an X display)", 1,
         kSolveOptionWords, runSolve},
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
