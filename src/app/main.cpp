#include "app/AssetLocator.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "core/AtomicFile.h"
#include "core/Globals.h"
#include "core/PngEncoder.h"
#include "core/SimulationStep.h"
#include "core/TextReader.h"
#include "editor/EditorScript.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/TextFormat.h"
#include "session/BestRunCheck.h"
#include "session/Session.h"
#include "share/WorldCard.h"
#include "solver/ProofCommand.h"
#include "solver/ProofSearch.h"
#include "timeattack/PersonalBests.h"
#include "world/World.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kReplayRefused = 2;
constexpr int kStepsPerFastDraw = SimulationStep::kStepsPerSecond;  // a fast replay draws once per second of game time

// Set by SIGINT (Ctrl+C in the terminal) and SIGTERM; the frame loop then closes the window.
volatile std::sig_atomic_t stopAsked = 0;

extern "C" void askToStop(int) {
    stopAsked = 1;
}

// A picture asked for on the command line, written whole or not at all; a full disk is said, not hidden.
bool savePicture(const sf::Image& picture, const std::string& path) {
    AtomicFile file;
    std::string reason;
    if (!PngEncoder::write(picture, path, file, reason)) {
        std::cerr << "pellimor: cannot write the picture " << TextReader::quoted(path) << ": " << reason << std::endl;
        return false;
    }
    return true;
}

// SIGINT and SIGTERM end the game as closing its window does, so that the end of main runs: a recording is written,
// not lost. The same signal a second time ends the program at once (the first resets its handler), should the end
// hang; a signal that was ignored when the game started (a script's background job ignores SIGINT) stays ignored.
void stopOnSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = askToStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

void pollEvents(Game& game) {
    sf::Event event;
    while (game.window.pollEvent(event)) {
        game.handleEvent(event);
    }
    // As the Closed event does: the frame still runs to its end, then the loop ends.
    if (stopAsked != 0) {
        game.window.close();
    }
}

// Plays the game until the window is closed or, when one plays, the replay has ended.
void run(Game& game, const ReplayPlayer* player, bool fast) {
    // A game played in real time waits for the display between frames; a fast replay never does.
    game.setPaced(!fast);
    sf::Clock clock;
    while (game.window.isOpen() && (player == nullptr || player->wantsMoreSteps())) {
        pollEvents(game);
        if (fast) {
            for (int i = 0; i < kStepsPerFastDraw && player->wantsMoreSteps(); ++i) {
                game.frame(Game::kStep, i == kStepsPerFastDraw - 1);
            }
        } else {
            game.frame(clock.restart().asSeconds());
        }
    }
}

// Plays the replay as fast as the machine allows and draws only the steps asked for, each saved as a picture; stops
// after the last. The steps are checked against the replay's length before.
int takeScreenshots(Game& game, const ReplayPlayer& player, std::vector<CommandLine::Screenshot> shots) {
    std::stable_sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.step < b.step; });
    for (const CommandLine::Screenshot& shot : shots) {
        while (game.window.isOpen() && game.session()->stepsRun < shot.step && player.wantsMoreSteps()) {
            pollEvents(game);
            game.frame(Game::kStep, false);
        }
        if (!game.window.isOpen()) {
            std::cerr << "pellimor: the window was closed before step " << shot.step << std::endl;
            return 1;
        }
        if (!savePicture(game.picture(), shot.file)) {
            return 1;
        }
        std::cout << "step " << shot.step << ": " << shot.file << std::endl;
    }
    return 0;
}

// Prints how the replay ended; a different end from the recording's is a failure.
int reportReplay(const ReplayPlayer& player) {
    if (!player.levelProblem().empty()) {
        std::cerr << "pellimor: the replay stopped at step " << player.stepsDone() << ": " << player.levelProblem()
                  << std::endl;
        return kReplayRefused;
    }
    const Replay::Outcome now = Session::outcome();
    if (!player.finished()) {
        std::cout << "replay stopped at step " << player.stepsDone() << " of " << player.played().stepCount << ": "
                  << Replay::describe(now) << std::endl;
        return 0;
    }
    std::cout << "replay ended after " << player.stepsDone() << " steps: " << Replay::describe(now) << std::endl;
    if (mainGame->timeAttack && mainGame->run.reachedPole()) {
        std::cout << "time attack: " << TextFormat::runTimeText(mainGame->run.runSteps) << " ("
                  << mainGame->run.runSteps << " steps)" << std::endl;
    }
    if (now != player.played().outcome) {
        std::cerr << "pellimor: the recording ended with " << Replay::describe(player.played().outcome) << std::endl;
        return 1;
    }
    return 0;
}

// The world "start game" plays: none for a level played alone with --level.
std::optional<World> worldToPlay(const CommandLine::Options& options) {
    if (!options.levelFile.empty()) {
        return std::nullopt;
    }
    // The warnings of the pack were said once already, when the level select read it.
    std::ostream quiet(nullptr);
    return options.worldFolder.empty() ? World::shipped(quiet) : World::read(options.worldFolder, quiet);
}

// The settings file of the player, read as the game starts.
Settings playerSettings(const std::string& path) {
    Settings settings;
    settings.load(path, std::cerr);
    return settings;
}

// "Start game" in the game's session plays `world`, when there is one to play.
void playTheWorld(Game& game, const std::optional<World>& world) {
    if (world) {
        game.session()->playWorld(*world);
    }
}

// Why a replay that went on from its first level to others cannot be played here: a level it names is none of the
// world's (changed since, or another world). Empty when every level it names is there.
std::string levelNotPlayed(const Replay& replay, const CommandLine::Options& options) {
    if (replay.laterLevels.empty()) {
        return "";
    }
    const std::optional<World> world = worldToPlay(options);
    std::set<std::string> hashes;
    for (const World::Entry& level : world ? world->levels : std::vector<World::Entry>()) {
        if (level.playable()) {
            hashes.insert(Replay::hashFile(level.file));
        }
    }
    for (const std::string& hash : replay.laterLevels) {
        if (hashes.count(hash) == 0) {
            return "it goes on to a level (hash " + hash + ") that " +
                   (world ? "the world " + TextReader::quoted(world->name) + " does not hold"
                          : std::string("a level played alone never reaches"));
        }
    }
    return "";
}

// The replay to play with --replay, checked against the level and the screenshots asked for before any window
// opens; `status` is the exit status when it is refused.
std::optional<ReplayPlayer> loadReplay(const CommandLine::Options& options, int& status) {
    status = 0;
    if (options.replayFile.empty()) {
        return std::nullopt;
    }
    Replay::ReadResult loaded = Replay::load(options.replayFile, options.levelToPlay());
    if (!loaded.replay) {
        std::cerr << "pellimor: " << loaded.error << std::endl;
        status = kReplayRefused;
        return std::nullopt;
    }
    if (const std::string missing = levelNotPlayed(*loaded.replay, options); !missing.empty()) {
        std::cerr << "pellimor: " << TextReader::escaped(options.replayFile) << ": " << missing << std::endl;
        status = kReplayRefused;
        return std::nullopt;
    }
    for (const CommandLine::Screenshot& shot : options.screenshots) {
        if (shot.step > loaded.replay->stepCount) {
            std::cerr << "pellimor: cannot picture step " << shot.step << ": the replay ends after "
                      << loaded.replay->stepCount << " steps" << std::endl;
            status = kReplayRefused;
            return std::nullopt;
        }
    }
    return ReplayPlayer(std::move(*loaded.replay));
}

// The best time-attack run of the level, checked by playing it through the rules before the player's game is built
// (the check drives a session of its own); its hero's path becomes the ghost.
PersonalBests loadBest(const std::string& levelFile, GhostPath& bestPath) {
    PersonalBests bests(PersonalBests::defaultFolder(), Replay::hashFile(levelFile));
    bests.load(
        [&](const BestRun& run) {
            BestRunCheck::Result checked = BestRunCheck::check(levelFile, run.runSteps, run.replay);
            bestPath = std::move(checked.path);
            return checked.problem;
        },
        std::cerr);
    return bests;
}

// Hooks the game to what watches it: the replay that drives it, or the recording and the bests that keep the
// player's own play. Only the player's own runs are kept: a replay's run is someone's old one.
void attach(Game& game, ReplayPlayer* player, ReplayRecorder* recorder, PersonalBests& bests) {
    if (player != nullptr) {
        game.session()->stepHook = player;
        game.liveInput = false;
        return;
    }
    const Session::Inside inside(*game.session());  // the hook is kept by the game
    game.session()->timeAttack->keepRun = [&bests](std::uint64_t runSteps, const Replay& run) {
        return bests.offer(BestRun{runSteps, run}, std::cerr);
    };
    game.session()->stepHook = recorder;
}

// Without a display the window library aborts; say why instead.
bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::cerr << "Pellimor needs a graphical display, but DISPLAY is not set." << std::endl;
        return false;
    }
    return true;
}

// The recording names the game speed the game ended at; its steps are the same at any speed.
int writeRecording(ReplayRecorder& recorder, const std::string& file, int gameSpeed) {
    recorder.gameSpeed = gameSpeed;
    std::string error;
    if (!recorder.finish(Session::outcome(), file, error)) {
        std::cerr << "pellimor: " << error << std::endl;
        return 1;
    }
    return 0;
}

// The editor's picture after the script's keys and pointer moves and one frame (which runs the level check after
// an edit), saved to the file asked for; the window then closes.
constexpr float kProofPictureWait = 120.f;  // seconds: a proof's search of the longest level takes far less
constexpr int kProofPicturePoll = 50;       // milliseconds between the frames that wait for it

int pictureEditor(Game& game, const CommandLine::Options& options) {
    std::string error;
    const std::optional<std::vector<sf::Event>> events = EditorScript::parse(options.editorScript, error);
    if (!events) {
        std::cerr << "pellimor: " << error << std::endl;
        return CommandLine::kExitUsage;
    }
    for (const sf::Event& event : *events) {
        game.handleEvent(event);
    }
    game.frame(Game::kStep);
    // A proof asked for (F5) is pictured with what it found: the frames go on until its search has ended, or until
    // SIGINT or SIGTERM asks the game to stop (the picture is then of the search still running).
    const sf::Clock waited;
    while (game.editor()->proof().state == ProofSearch::State::Searching && stopAsked == 0 &&
           waited.getElapsedTime() < sf::seconds(kProofPictureWait)) {
        sf::sleep(sf::milliseconds(kProofPicturePoll));
        game.frame(Game::kStep);
    }
    if (!savePicture(game.picture(), options.editorScreenshot)) {
        return 1;
    }
    std::cout << "editor: " << options.editorScreenshot << std::endl;
    return 0;
}

// The level editor in the game's window, until the window closes; no game is played, recorded or checked.
int edit(const CommandLine::Options& options) {
    const std::string settingsPath = Settings::defaultPath();
    Settings settings;
    settings.load(settingsPath, std::cerr);
    stopOnSignals();
    // The editor's game has no session: no world is played.
    Game game(options, settings, settingsPath);
    if (!options.editorScreenshot.empty()) {
        return pictureEditor(game, options);
    }
    run(game, nullptr, false);
    return 0;
}

// The card of a world file once every proof has been played, saved to the file asked for; nothing is installed.
constexpr float kCardPictureWait = 60.f;  // seconds: a world's proofs play in far less

int pictureCard(const CommandLine::Options& options) {
    Game game(options, Settings(), "");
    const WorldCard& card = *std::get<Game::Carding>(game.mode()).card;
    const sf::Clock waited;
    while (card.stage() != WorldCard::Stage::Failed && !card.install.proved() && stopAsked == 0 &&
           waited.getElapsedTime() < sf::seconds(kCardPictureWait)) {
        sf::sleep(sf::milliseconds(kProofPicturePoll));
        game.frame(Game::kStep);
    }
    if (!savePicture(game.picture(), options.cardScreenshot)) {
        return 1;
    }
    std::cout << "card: " << options.cardScreenshot << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The editor's proof runs the game's own binary in a mode of its own, away from any window (see ProofCommand).
    if (ProofCommand::asked(argc, argv)) {
        return haveDisplay() && AssetLocator::enterAssetFolder(std::cerr) ? ProofCommand::run(argc, argv, std::cout)
                                                                          : 1;
    }
    // Read first: a relative level path means the folder the player started the game from.
    const CommandLine::Result command = CommandLine::parse(argc, argv);
    if (!command.play) {
        (command.status == CommandLine::kExitOk ? std::cout : std::cerr) << command.text;
        return command.status;
    }
    const CommandLine::Options& options = command.options;
    if (!haveDisplay() || !AssetLocator::enterAssetFolder(std::cerr)) {
        return 1;
    }
    if (!options.editFile.empty()) {
        return edit(options);
    }
    if (!options.cardScreenshot.empty()) {
        stopOnSignals();
        return pictureCard(options);
    }
    int refused = 0;
    std::optional<ReplayPlayer> player = loadReplay(options, refused);
    if (refused != 0) {
        return refused;
    }
    std::optional<ReplayRecorder> recorder;
    if (!options.recordFile.empty()) {
        recorder.emplace(Replay::hashFile(options.levelToPlay()));
    }
    GhostPath bestPath;
    PersonalBests bests = loadBest(options.levelToPlay(), bestPath);

    // A replay plays under the settings of today's player: its volumes and window. Its keys do not matter, since a
    // replay holds the game's actions, not keys.
    const std::string settingsPath = Settings::defaultPath();
    stopOnSignals();
    Game game(options, playerSettings(settingsPath), settingsPath);
    const std::optional<World> world = worldToPlay(options);
    // Back from the editor to the level select the session is a new one: it plays the same world, and the player's
    // best runs are kept again (a recording ends where the editor opened). A world file's card comes before any
    // session: the first is built as the card ends.
    game.sessionRebuilt = [&game, &bests, &world] {
        playTheWorld(game, world);
        attach(game, nullptr, nullptr, bests);
    };
    if (game.session() != nullptr) {
        playTheWorld(game, world);
        if (bests.best()) {
            const Session::Inside inside(*game.session());
            mainGame->run.setBest(bests.best()->runSteps, GhostPath(bestPath));  // a copy in the game's memory
        }
        attach(game, player ? &*player : nullptr, recorder ? &*recorder : nullptr, bests);
    }
    if (player && !options.screenshots.empty()) {
        return takeScreenshots(game, *player, options.screenshots);
    }
    run(game, player ? &*player : nullptr, options.fast);
    if (player) {
        return reportReplay(*player);
    }
    return recorder ? writeRecording(*recorder, options.recordFile, game.session()->settings.gameSpeed) : 0;
}
