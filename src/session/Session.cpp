#include "session/Session.h"

#include "audio/AudioManager.h"
#include "audio/SoundDevice.h"
#include "core/Globals.h"
#include "core/OutsideGraphics.h"
#include "core/TextReader.h"
#include "core/XdgFolder.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "level/LevelMarkers.h"
#include "level/MapLoader.h"
#include "powerups/MoveablesManager.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/GameFont.h"
#include "screens/GameOver.h"
#include "screens/HowToPlay.h"
#include "screens/LevelSelect.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/TimeAttackResults.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "session/BestRunCheck.h"
#include "sprites/TextureCache.h"
#include "world/LevelFile.h"
#include "world/MyLevels.h"
#include "world/Progress.h"
#include "world/World.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>

#include <atomic>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace {

template <class T>
void destroy(T*& global) {
    delete global;
    global = nullptr;
}

// The names a replay's end line gives the screens.
const char* screenName(const Level* screen) {
    const struct {
        const Level* screen;
        const char* name;
    } names[] = {{mainMenu, "main-menu"},      {howToPlay, "how-to-play"}, {lives, "lives"},
                 {mainGame, "main-game"},      {gameOver, "game-over"},    {timeUp, "time-up"},
                 {youWin, "you-win"},          {optionsMenu, "options"},   {timeAttackResults, "time-attack"},
                 {levelSelect, "level-select"}};
    for (const auto& entry : names) {
        if (entry.screen != nullptr && entry.screen == screen) {
            return entry.name;
        }
    }
    return "none";
}

// Sessions alive in the process, on every thread: what the process keeps for them goes with the last.
std::atomic<int> sessionsAlive{0};
std::atomic<std::uint64_t> sessionsMade{0};

// The graphics library keeps state of its own for the whole process, made when it is first needed: its error
// stream, and a context shared by every picture, made with the first picture and dropped with the last. Made while a
// game's memory is current, they would be allocated there and lost with the game; so they are made first, outside,
// and one picture is kept for the rest of the run so that the shared context is never made again.
void prepareTheLibrary() {
    [[maybe_unused]] static const int outsideGraphics = OutsideGraphics::functions();
    GameMemory::Outside outside;
    static const std::unique_ptr<sf::Texture> keptPicture = [] {
        sf::err().flush();
        return std::make_unique<sf::Texture>();
    }();
}

// One holder fewer of what the process keeps for its games: the last one lets it go.
void leaveTheShared() {
    if (--sessionsAlive == 0) {
        GameMemory::Outside outside;
        TextureCache::clear();
        LevelMarkers::forget();
        LevelFile::forget();
    }
}

// While one lives, this thread allocates in the session's memory, when it has one.
class InMemory {
public:
    explicit InMemory(GameMemory* memory) {
        if (memory != nullptr) {
            use.emplace(*memory);
        }
    }

private:
    std::optional<GameMemory::Use> use;
};

}  // namespace

Session::OwnMemory::OwnMemory() : serial(++sessionsMade) {
    prepareTheLibrary();
    {
        GameMemory::Outside outside;  // the memory's own book-keeping is not a part of any game
        memory = std::make_unique<GameMemory>();
    }
    building.emplace(*memory);
}

Session::Session(sf::RenderWindow* shownWindow, const std::string& levelFile, const Settings& settings, Sound sound,
                 Progress::Access progressAccess)
    : settings(settings), window(shownWindow) {
    ++sessionsAlive;
    // Help chosen in an earlier game on this thread is not this one's: the solver and a best run's check play the
    // rules as designed, and the player's own game takes the player's choices from the options.
    gameState.assists = Assists();
    if (window == nullptr) {
        unshownWindow = std::make_unique<sf::RenderWindow>();
        window = unshownWindow.get();
    }
    resetSharedValues();
    // A game starts with the assists its settings give: the designed rules for every game of its own (a best's
    // check, the solver), which is handed no settings.
    gameState.assists = settings.assists;
    enemyManager = new EnemyManager();
    gameItems = new GameItemsManager();
    moveablesManager = new MoveablesManager();
    // The sound board comes before any screen: every screen registers the sounds, and the hero that every screen
    // holds already plays one while it is built. Without a device there is none: the audio library, asked to play
    // there, answers every call with a complaint of its own.
    if (sound == Sound::On && SoundDevice::present(std::cerr)) {
        {
            GameMemory::Outside outside;  // the process's: see AudioManager
            audioManager = new AudioManager();
        }
        AudioManager::setMusicVolume(settings.musicVolume);
        AudioManager::setEffectsVolume(settings.effectsVolume);
    }

    lettering = std::make_unique<GameFont>(Level::kFontFile);
    mainGame = new MainGame(window, &input, levelFile);
    mainMenu = new MainMenu(window, &input);
    lives = new Lives(window, &input);
    howToPlay = new HowToPlay(window, &input);
    howToPlay->bindings = &this->settings.bindings;
    gameOver = new GameOver(window, &input);
    timeUp = new TimeUp(window, &input);
    youWin = new YouWin(window, &input);
    optionsMenu = new OptionsMenu(window, &input, &this->settings, mainMenu->font);
    timeAttackResults = new TimeAttackResults(window, &input, mainMenu->font);
    // The worlds are their pack files alone, and the progress one small file: the levels themselves are read when
    // the level select first shows their world, so start-up does not grow with the number of levels. A session that
    // is never shown (a check of a best run beside the game, the solver) reads the same, but leaves the warnings, the
    // damaged files and the writing to the player's game.
    std::ostream quiet(nullptr);
    std::ostream& warnings = shownWindow != nullptr ? std::cerr : quiet;
    const std::string dataFolder = XdgFolder::gameFolder(XdgFolder::kData);
    progress =
        std::make_unique<Progress>(dataFolder, shownWindow != nullptr ? progressAccess : Progress::Access::ReadOnly);
    progress->load(warnings);
    std::vector<World> worlds;
    worlds.push_back(World::shipped(warnings));
    for (World& installed : World::installed(dataFolder, warnings)) {
        worlds.push_back(std::move(installed));
    }
    worlds.push_back(MyLevels::read(dataFolder, warnings));
    levelSelect = new LevelSelect(window, &input, mainMenu->font, std::move(worlds), progress.get(), dataFolder);

    dispatcher = std::make_unique<Level>(window, &input);
    handPressesToScreens();
    currentLevel = mainMenu;
    timeAttack.emplace(Replay::hashFile(levelFile), timeAttackOpening(), mainGame->run, &Session::outcome);
    timeAttackLevel = levelFile;
    enteredLevel = levelFile;
    own.building.reset();
}

void Session::playWorld(World world) {
    InMemory in(own.memory.get());
    titleRun.emplace(std::move(world), progress.get());
    mainGame->titleWorld = &*titleRun;
}

PlayChoice Session::takeChoice() {
    PlayChoice choice;
    if (mainMenu != nullptr && mainMenu->chosen.what != PlayChoice::What::Nothing) {
        choice = mainMenu->chosen;
        mainMenu->chosen = PlayChoice();
    }
    if (levelSelect != nullptr && levelSelect->chosen) {
        using Mode = LevelSelect::Choice::Mode;
        const LevelSelect::Choice chosen = *levelSelect->chosen;
        levelSelect->chosen.reset();
        const PlayChoice::What what = chosen.mode == Mode::Lives        ? PlayChoice::What::Play
                                      : chosen.mode == Mode::TimeAttack ? PlayChoice::What::TimeAttack
                                      : chosen.mode == Mode::Edit       ? PlayChoice::What::Edit
                                      : chosen.mode == Mode::Export     ? PlayChoice::What::Export
                                      : chosen.mode == Mode::GetWorlds  ? PlayChoice::What::GetWorlds
                                                                        : PlayChoice::What::NewLevel;
        choice = PlayChoice{what, true, chosen.world, chosen.level};
    }
    if (mainGame != nullptr && mainGame->saveAsked) {
        mainGame->saveAsked = false;
        choice = PlayChoice{PlayChoice::What::SaveAndQuit};
    }
    return choice;
}

void Session::actOn(const PlayChoice& choice) {
    if (mainGame == nullptr) {
        return;
    }
    const bool starts = choice.what == PlayChoice::What::Play || choice.what == PlayChoice::What::TimeAttack;
    if (!starts) {
        return;  // making a level or quitting is the game's: it leaves the session
    }
    if (!choice.fromSelect) {
        prepareTimeAttack(mainGame->homeLevelFile);
        mainGame->startTimeAttack();
        return;
    }
    if (levelSelect == nullptr || choice.world >= levelSelect->worlds.size()) {
        return;
    }
    // The game's way of playing may hold the run replaced here; it is replaced as the level starts.
    selectRun.emplace(levelSelect->worlds[choice.world], progress.get());
    selectRun->startFromSelect(choice.level);
    if (choice.what == PlayChoice::What::Play) {
        mainGame->startFromSelect(*selectRun);
        return;
    }
    // A level the select cannot play is not played: the time attack stays on the level built.
    prepareTimeAttack(selectRun->atALevel() ? selectRun->levelFile() : mainGame->levelFile);
    mainGame->startTimeAttack(&*selectRun);
}

void Session::noteLevelEntered() {
    if (mainGame == nullptr || mainGame->levelFile == enteredLevel) {
        return;
    }
    enteredLevel = mainGame->levelFile;
    bool known = true;
    if (stepHook != nullptr || forLater != nullptr) {
        GameMemory::Outside hooks;
        const std::string hash = Replay::hashFile(enteredLevel);
        known = stepHook == nullptr || stepHook->levelEntered(hash);
        if (forLater != nullptr) {
            forLater->levelEntered(hash);
        }
    }
    if (!known && refusal.empty()) {
        refusal =
            "the game went on to the level " + TextReader::quoted(enteredLevel) + ", which the replay never names";
    }
}

void Session::prepareTimeAttack(const std::string& levelFile) {
    if (levelFile == timeAttackLevel) {
        return;
    }
    if (timeAttackLevel == mainGame->homeLevelFile) {
        home = {timeAttack->keepRun, mainGame->run.bestSteps, mainGame->run.bestPath};
    }
    timeAttack.emplace(Replay::hashFile(levelFile), timeAttackOpening(), mainGame->run, &Session::outcome);
    timeAttackLevel = levelFile;
    levelBests.reset();
    if (levelFile == mainGame->homeLevelFile) {
        timeAttack->keepRun = home.keepRun;
        if (home.bestSteps) {
            mainGame->run.setBest(*home.bestSteps, home.bestPath);
        } else {
            mainGame->run.clearBest();
        }
        return;
    }
    mainGame->run.clearBest();
    // Only the player's own play keeps its runs (the game gave the session's level a keeper): a replay's never.
    if (!home.keepRun) {
        return;
    }
    levelBests.emplace(PersonalBests::defaultFolder(), Replay::hashFile(levelFile));
    GhostPath bestPath;
    // The check plays the stored run in a game of its own, on a thread of its own, while this one waits.
    levelBests->load(
        [&](const BestRun& run) {
            // Copied, not moved: the check's path was made outside this game's memory.
            const BestRunCheck::Result checked = checkBest(levelFile, run.runSteps, run.replay);
            bestPath = checked.path;
            return checked.problem;
        },
        std::cerr);
    if (levelBests->best()) {
        mainGame->run.setBest(levelBests->best()->runSteps, std::move(bestPath));
    }
    // The select's level's bests are the game's own: kept in its memory, though the recorder offers from outside.
    timeAttack->keepRun = [this](std::uint64_t runSteps, const Replay& replay) {
        InMemory in(own.memory.get());
        return levelBests->offer(BestRun{runSteps, replay}, std::cerr);
    };
}

Session::~Session() {
    dropHistory();
    InMemory in(own.memory.get());
    timeAttack.reset();
    currentLevel = nullptr;
    destroy(mainGame);
    destroy(mainMenu);
    destroy(lives);
    destroy(howToPlay);
    destroy(gameOver);
    destroy(timeUp);
    destroy(youWin);
    destroy(optionsMenu);
    destroy(timeAttackResults);
    destroy(levelSelect);
    destroy(enemyManager);
    destroy(moveablesManager);
    destroy(gameItems);
    destroy(mapLoader);
    {
        GameMemory::Outside outside;
        destroy(audioManager);
    }
    dispatcher.reset();
    lettering.reset();
    gameState.clearGame();
    // The pictures and the levels' markers are kept while any session lives; the last one's window's graphics
    // context is still there to free the textures.
    leaveTheShared();
}

Session::KeepShared::KeepShared() {
    ++sessionsAlive;
}

Session::KeepShared::~KeepShared() {
    leaveTheShared();
}

PlayChoice Session::step() {
    InMemory in(own.memory.get());
    // The record is for this step from here on: what the hook puts in place is stamped for it.
    input.step = stepsRun;
    // The assists chosen on the options' page rule from the step after the choice; a replay being played puts its
    // own in place below, whatever the watcher chose.
    gameState.assists = settings.assists;
    // Read before every step: a pause asked for in one step's input takes effect from the next step.
    if (stepHook != nullptr) {
        GameMemory::Outside hooks;  // a recording grows in its owner's memory
        stepHook->beforeStep(stepsRun, input);
    }
    // After the hook: what a replay puts in place is what the game read, and so what a continue must give it.
    if (forLater != nullptr) {
        GameMemory::Outside hooks;
        forLater->beforeStep(stepsRun, input);
    }
    // A gamepad's choose taken up is a menu's choose press, whoever set it: the pad itself, or a replay recorded
    // before the menus read presses, which starts the game from the title this way.
    if (input.padChoose && !padChoseBefore) {
        input.press(Input::MenuChoose);
    }
    padChoseBefore = input.padChoose;
    timeAttack->beforeStep(stepsRun, input);
    PlayChoice choice;
    if (rewindHeld()) {
        stepBack();
    } else {
        choice = stepOn();
    }
    if (stepHook != nullptr) {
        GameMemory::Outside hooks;
        stepHook->afterStep(stepsRun, input);
    }
    if (forLater != nullptr) {
        GameMemory::Outside hooks;
        forLater->afterStep(stepsRun, input);
    }
    timeAttack->afterStep(stepsRun, input);
    ++stepsRun;
    dropUntakenPresses();
    return choice;
}

PlayChoice Session::advance() {
    ++stepsBegun;
    if (mainGame != nullptr) {
        mainGame->noteStepStart();
    }
    // A screen that is not built is skipped, as the dispatcher skips a null current screen.
    bool paused = false;
    if (mainGame != nullptr) {
        mainGame->showGhost = settings.ghost;
        mainGame->run.ranAt(settings.gameSpeed);
        mainGame->run.ranWith(gameState.assists);
        paused = mainGame->paused;
        mainGame->offersSave = forLater != nullptr && !forLater->full();
    }
    const float t = paused ? 0.f : kStep;
    dispatcher->handleInput(t);
    dispatcher->update(t);
    // Every screen's method has returned: a time attack's stored best is checked from here, in a game of its own.
    const PlayChoice choice = takeChoice();
    actOn(choice);
    noteLevelEntered();
    return choice;
}

bool Session::rewindHeld() const {
    return rewindHistory != nullptr && settings.rewind && input.keys[KeyCode::Rewind] && mainGame != nullptr &&
           !mainGame->timeAttack && !mainGame->paused;
}

void Session::stepBack() {
    const std::optional<std::uint64_t> to = rewindHistory->stepBack();
    if (!to) {
        // At the oldest step kept: the game stays there, drawn as it stands.
        drawn = drawn == Drawn::Forward ? Drawn::Forward : Drawn::Held;
        return;
    }
    if (drawn == Drawn::Forward) {
        AudioManager::holdPlayer();  // the game is heard again where it plays on
    }
    // The game is put a step past where it goes back to, so that the frame draws it on its way there.
    goBackTo(*to + 1);
    rewindHistory->moveTo(*to);
    drawn = Drawn::Back;
}

PlayChoice Session::stepOn() {
    if (rewindHistory != nullptr && rewindHistory->wentBack()) {
        // Let go after going back: the game plays on from exactly where it went back to, its music from there.
        goBackTo(rewindHistory->position());
        AudioManager::followGame();
    }
    drawn = Drawn::Forward;
    if (rewindHistory != nullptr) {
        GameMemory::Outside history;
        rewindHistory->forgetAhead();
        if (rewindHistory->wantsKeyframe() && !copyable()) {
            dropHistory();  // a part put in from outside: this game cannot be copied, nor rewound
        }
    }
    if (rewindHistory != nullptr) {
        GameMemory::Outside history;
        if (rewindHistory->wantsKeyframe()) {
            snapshot(rewindHistory->newKeyframe());
        }
        rewindHistory->record({input, stepsRun, mainGame != nullptr && mainGame->paused});
    }
    const PlayChoice choice = advance();
    followLevelPlay();
    return choice;
}

void Session::goBackTo(std::uint64_t position) {
    // What comes from outside the game, as it is now: it is not the game's to take back.
    const Input liveInput = input;
    const Presses livePresses = presses;
    const Settings liveSettings = settings;
    const std::uint64_t liveSteps = stepsRun;
    const bool liveChoose = padChoseBefore;
    StepHook* const hook = stepHook;
    const RewindHistory::Keyframe& from = rewindHistory->keyframeFor(position);
    putBack(from.game);
    settings = liveSettings;
    stepHook = nullptr;  // the steps played again were told to the hook the first time, and heard
    const AudioManager::Silence unheard;
    for (std::uint64_t step = from.position; step < position; ++step) {
        const RewindHistory::StepRecord& record = rewindHistory->recordAt(step);
        stepsRun = record.stepsRun;
        input = record.input;
        padChoseBefore = record.input.padChoose;
        advance();
    }
    input = liveInput;
    presses = livePresses;
    stepsRun = liveSteps;
    padChoseBefore = liveChoose;
    stepHook = hook;
}

void Session::followLevelPlay() {
    const bool inLevel = mainGame != nullptr && !mainGame->timeAttack;
    const bool inPlay =
        inLevel && (currentLevel == mainGame || currentLevel == lives || currentLevel == timeUp) && settings.rewind;
    if (rewindHistory != nullptr && (!inPlay || rewindHistory->level() != mainGame->levelFile)) {
        dropHistory();
    }
    if (rewindHistory == nullptr && inLevel && currentLevel == mainGame && settings.rewind && keepsHistory &&
        canSnapshot() && copyable()) {
        GameMemory::Outside history;
        rewindHistory = new RewindHistory(mainGame->levelFile);
    }
}

void Session::dropHistory() {
    GameMemory::Outside history;
    delete rewindHistory;
    rewindHistory = nullptr;
    drawn = Drawn::Forward;
}

std::uint64_t Session::playBack(ReplayPlayer& player, const std::function<bool()>& done) {
    StepHook* const before = stepHook;
    stepHook = &player;
    std::uint64_t steps = 0;
    while (player.wantsMoreSteps()) {
        step();
        ++steps;
        if (done && done()) {
            break;
        }
    }
    stepHook = before;
    return steps;
}

void Session::activateWindow() {
    // The graphics library notes, for the whole process, which target each graphics context last drew into: the
    // first draw into a window after it was made adds an entry to that note. Made here, outside, it is never a part
    // of the game's memory (see OutsideGraphics for the driver's own).
    if (window != unshownWindow.get()) {
        GameMemory::Outside outside;
        window->setActive(true);
    }
}

void Session::render(float intoLastStep) {
    activateWindow();
    InMemory in(own.memory.get());
    if (mainGame != nullptr) {
        // Gone back, the game stands a step past where it went to: the frame draws it that part of the way back.
        const float smooth = settings.smoothMotion ? intoLastStep : 1.f;
        mainGame->intoLastStep = drawn == Drawn::Back ? 1.f - smooth : drawn == Drawn::Held ? 0.f : smooth;
        mainGame->rewindSign = drawn != Drawn::Forward;
    }
    dispatcher->render();
}

void Session::drawFrame() {
    activateWindow();
    InMemory in(own.memory.get());
    if (mainGame != nullptr) {
        mainGame->intoLastStep = drawn == Drawn::Forward ? 1.f : 0.f;
        mainGame->rewindSign = drawn != Drawn::Forward;
    }
    dispatcher->drawFrame();
}

void Session::dropUntakenPresses() {
    // A press is for the step it was stamped for alone: the record moving on to the next step leaves behind what no
    // screen took, and the presses the frame loop makes from now on are for the next step.
    input.step = stepsRun;
}

void Session::handPressesToScreens() {
    Level* const screens[] = {mainGame, mainMenu,    lives,       howToPlay,        gameOver,         timeUp,
                              youWin,   optionsMenu, levelSelect, dispatcher.get(), timeAttackResults};
    for (Level* screen : screens) {
        screen->presses = &presses;
    }
}

bool Session::builtInItsMemory() const {
    const void* const named[] = {
        currentLevel, mainGame,          mainMenu,    lives,        howToPlay, gameOver,         timeUp,   youWin,
        optionsMenu,  timeAttackResults, levelSelect, enemyManager, gameItems, moveablesManager, mapLoader};
    for (const void* object : named) {
        if (object != nullptr && !GameMemory::holds(object)) {
            return false;
        }
    }
    return true;
}

bool Session::copyable() const {
    return builtInItsMemory() && !lettering->grown();
}

void Session::snapshot(GameSnapshot& into) const {
    // A screen or manager built outside the game's steps (and not under `Inside`) lives in the heap, where a restore
    // cannot put it back: a copy of such a game would not be one.
    if (!builtInItsMemory()) {
        throw std::logic_error("a part of the game was built outside its memory and cannot be copied");
    }
    if (lettering->grown()) {
        throw std::logic_error("a text drew a glyph its font did not have: a restore would leave its page deleted");
    }
    into.owner = own.serial;
    own.memory->copyOut(into.memory);
    into.fields.resize(sizeof(Session));
    std::memcpy(into.fields.data(), static_cast<const void*>(this), sizeof(Session));
    into.state = gameState;
}

GameSnapshot Session::snapshot() const {
    GameSnapshot taken;
    snapshot(taken);
    return taken;
}

void Session::restore(const GameSnapshot& from) {
    if (from.owner != own.serial) {
        throw std::logic_error("a snapshot is put back only into the session it was taken from");
    }
    putBack(from);
    // The history was of the game as it was played up to now: the game put back starts a new one.
    dropHistory();
}

void Session::putBack(const GameSnapshot& from) {
    StepHook* const hook = stepHook;
    sf::RenderWindow* const shownIn = window;
    RewindHistory* const kept = rewindHistory;
    own.memory->copyIn(from.memory);
    // The session's fields point into its memory, put back above, or at what it was handed: their bytes are the
    // game's as they stood, and the memory they lead to stands as it did then.
    std::memcpy(static_cast<void*>(this), from.fields.data(), sizeof(Session));
    stepHook = hook;
    window = shownIn;
    rewindHistory = kept;
    gameState = from.state;
}

void Session::afterRestore() {
    InMemory in(own.memory.get());
    AudioManager::setMusicVolume(settings.musicVolume);
    AudioManager::setEffectsVolume(settings.effectsVolume);
    AudioManager::followGame();
}

Replay::Outcome Session::outcome() {
    Replay::Outcome outcome;
    outcome.screen = screenName(currentLevel);
    if (mainGame != nullptr) {
        outcome.score = mainGame->player.score;
        outcome.coins = mainGame->player.coins;
        outcome.lives = mainGame->player.lifeCount;
    }
    outcome.clock = levelTime;
    return outcome;
}

bool Session::heroTouchedPole() {
    return mainGame != nullptr && currentLevel == mainGame && mainGame->heroTouchedPole();
}

std::vector<Replay::Step> Session::timeAttackOpening() {
    // From the title's first button down to the time attack's, then choose it: the attempt starts in that step.
    std::vector<Replay::Step> opening;
    std::uint64_t step = 0;
    for (; step < MainMenu::TimeAttack; ++step) {
        opening.push_back({step, {{Replay::Field::MenuDown, 1, 0}}});
    }
    opening.push_back({step, {{Replay::Field::MenuChoose, 1, 0}}});
    return opening;
}

void Session::keepForLater() {
    GameMemory::Outside outside;
    forLater = std::make_unique<ReplayRecorder>(Replay::hashFile(mainGame->homeLevelFile));
    assistsAtStart = gameState.assists;
}

void Session::keepNothingForLater() {
    GameMemory::Outside outside;
    forLater.reset();
}

std::optional<SavedGame> Session::saveForLater() const {
    if (forLater == nullptr || forLater->full() || mainGame == nullptr) {
        return std::nullopt;
    }
    SavedGame saved;
    saved.assists = assistsAtStart;
    saved.heroX = mainGame->player.getPosition().x;
    saved.heroY = mainGame->player.getPosition().y;
    saved.recording = forLater->recorded();
    saved.recording.stepCount = stepsRun;
    saved.recording.outcome = outcome();
    saved.recording.gameSpeed = settings.gameSpeed;
    return saved;
}

std::string Session::catchUp(const SavedGame& saved) {
    if (stepsRun != 0) {
        return "the game has already begun";
    }
    gameState.assists = saved.assists;
    if (forLater != nullptr) {
        assistsAtStart = saved.assists;
    }
    // Unheard: the sounds of a game played in a few milliseconds would all start at once. No rule listens to them.
    AudioManager* const board = audioManager;
    audioManager = nullptr;
    ReplayPlayer player(saved.recording);
    StepHook* const hook = stepHook;
    stepHook = &player;
    // The history of the rewind costs a copy of the game every second of play and a note of every step: a catch-up
    // keeps it only where it can matter. A recording that rewinds needs it all along, to go back as the player went;
    // one that never does needs it only for the last stretch, so that the player can go back from the saved step.
    bool rewinds = false;
    for (const Replay::Step& change : saved.recording.steps) {
        for (const Replay::Change& held : change.changes) {
            rewinds = rewinds || (held.field == Replay::Field::Rewind && held.value != 0);
        }
    }
    const bool keptHistory = keepsHistory;
    const std::uint64_t savedStep = saved.recording.stepCount;
    const std::uint64_t lastStretch = RewindHistory::kKeptSteps + RewindHistory::kKeyframeSteps;
    const std::uint64_t historyFrom = rewinds || savedStep < lastStretch ? 0 : savedStep - lastStretch;
    while (player.wantsMoreSteps()) {
        keepsHistory = keptHistory && stepsRun >= historyFrom;
        // An earlier "save and quit" of the same game left for the title, as the game did then; the last one is
        // the step the game was saved at, and the game stays there.
        if (step().what == PlayChoice::What::SaveAndQuit && !player.finished()) {
            mainGame->leaveAfterSave();
        }
    }
    keepsHistory = keptHistory;
    stepHook = hook;
    audioManager = board;
    AudioManager::stopAllSounds();
    // The game comes back with the assists it had at its saved step, and the player may change them when paused.
    settings.assists = gameState.assists;
    if (!player.levelProblem().empty()) {
        return player.levelProblem();
    }
    if (!player.finished()) {
        return "the recording ended before its saved step";
    }
    if (outcome() != saved.recording.outcome) {
        return "the game came back as " + Replay::describe(outcome()) + ", not as saved (" +
               Replay::describe(saved.recording.outcome) + ")";
    }
    const sf::Vector2f hero = mainGame->player.getPosition();
    if (hero.x != saved.heroX || hero.y != saved.heroY) {
        return "the hero came back elsewhere than he was saved";
    }
    return "";
}
