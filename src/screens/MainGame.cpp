#include "screens/MainGame.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/PoleLayout.h"
#include "core/Presses.h"
#include "core/TableTypes.h"
#include "core/TextReader.h"
#include "enemies/EnemyManager.h"
#include "items/Block.h"
#include "level/GameItemsManager.h"
#include "level/MapLoader.h"
#include "play/SelectPlay.h"
#include "play/SingleLevelPlay.h"
#include "play/TestPlay.h"
#include "play/TimeAttackPlay.h"
#include "play/WorldPlay.h"
#include "powerups/MoveablesManager.h"
#include "screens/GameFont.h"
#include "screens/GameOver.h"
#include "screens/Letterbox.h"
#include "screens/LevelSelect.h"
#include "screens/Lives.h"
#include "screens/MainMenu.h"
#include "screens/MenuText.h"
#include "screens/OptionsMenu.h"
#include "screens/TextFormat.h"
#include "screens/TimeAttackResults.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "sprites/GameItems.h"
#include "sprites/TypeCode.h"
#include "world/LevelFile.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <new>
#include <utility>

namespace {

const sf::Vector2f kHeroStart(MainGame::kHeroStartX, MainGame::kHeroStartY);

// One text of the HUD: what it shows at a reset and its home, its place in the view at a reset. It keeps its place
// on the screen: after a camera move its x is the hero's x plus its home's offset from the middle of the view.
struct HudText {
    sf::Text Level::*element;
    const char* startString;
    Offset home;  // window pixels
};

constexpr float kPausedY = 384.f;
constexpr HudText kHudTexts[] = {
    {&Level::playerLabel, "PEMBLE", {70.f, 30.f}},
    {&Level::scoreText, "000300", {70.f, 60.f}},
    {&Level::coinsText, "x00", {380.f, 60.f}},
    {&Level::worldLabel, "WORLD", {600.f, 30.f}},
    {&Level::worldText, "", {625.f, 60.f}},  // the level's name, set at every reset
    {&Level::timeLabel, "TIME", {850.f, 30.f}},
    {&Level::timeText, "180", {850.f, 60.f}},
    {&Level::pausedText, "GAME PAUSED", {MainGame::kHalfViewWidth, kPausedY}},
};
// The coin beside the coin counter, which moves with the texts.
constexpr Offset kHudCoinHome = {340.f, 50.f};
// The time attack's run timer under the score, and the gap at the last split beside it; window pixels.
constexpr Offset kRunTimerHome = {70.f, 100.f};
constexpr Offset kGapHome = {250.f, 100.f};
constexpr float kOutline = GameFont::kOutline;
// The best run's hero: see-through, so the live hero stays the one the eye follows.
const sf::Color kGhostColour(255, 255, 255, 110);
// The scenery and the ground in the evening light, and under a cool blue night that still lets every block read.
const sf::Color kDuskTint(232, 178, 150);
const sf::Color kNightTint(120, 140, 205);
// Screen pixels per picture pixel of a tiled sky, as for every whole-screen picture (a 192-row sky over 768).
constexpr float kSkyPixel = 4.f;

float offsetFromMiddle(Offset home) {
    return home.x - MainGame::kHalfViewWidth;
}

// Handing a text a new string converts and allocates every time, and the HUD numbers change only now and then:
// show the string only when it differs from what the text holds.
void showIfChanged(sf::Text& text, const std::string& string) {
    const sf::String& shown = text.getString();
    const auto sameCharacter = [](char c, sf::Uint32 shownCharacter) {
        return static_cast<unsigned char>(c) == shownCharacter;
    };
    if (shown.getSize() == string.size() && std::equal(string.begin(), string.end(), shown.begin(), sameCharacter)) {
        return;
    }
    text.setString(string);
}

void shiftX(sf::Transformable& element, float x) {
    element.setPosition(x, element.getPosition().y);
}

}  // namespace

MainGame::MainGame(sf::RenderWindow* window, Input* input, std::string levelFile)
    : Level(window, input), levelFile(std::move(levelFile)) {
    homeLevelFile = this->levelFile;
    playAs(std::make_unique<SingleLevelPlay>(customLevel()));
    // The time attack's texts, outlined in ink like the rest of the HUD: the split's green and red must read over the
    // sky and the clouds alike.
    for (sf::Text* text : {&runText, &gapText}) {
        text->setFont(font);
        text->setCharacterSize(TextFormat::kHudCharacterSize);
        text->setFillColor(sf::Color::White);
        text->setOutlineColor(MenuText::kInk);
        text->setOutlineThickness(kOutline);
    }
    // The title shows nothing of the level: the constructor's reset leaves it unread, for the first game to read.
    readLater = true;
    resetLevel();
    readLater = false;
}

void MainGame::readLevel() {
    if (!levelRead) {
        resetLevel();
    }
}

void MainGame::resetLevel() {
    rebuildLevel();
    setUpSky();
    setUpHud();
    resetCamera();
    clock.set(static_cast<float>(levelInfo.clock));
    timeStopped = false;
    resetHero();
    // A hero started past the first screen sees himself at once; one started nearer the level's left edge sees the
    // first screen, as at the level's own start.
    if (heroStart && heroStart->x > kHalfViewWidth) {
        placeCamera(heroStart->x);
        cameraStart.forget();
    }
    musicStarted = false;
}

void MainGame::rebuildLevel() {
    delete enemyManager;
    delete gameItems;
    delete moveablesManager;
    delete mapLoader;
    enemyManager = nullptr;
    gameItems = nullptr;
    moveablesManager = nullptr;
    mapLoader = nullptr;
    enemyManager = new EnemyManager();
    gameItems = new GameItemsManager();
    moveablesManager = new MoveablesManager();
    mapLoader = new MapLoader();
    if (readLater) {
        levelInfo = LevelInfo::ofImage(levelFile, ViewGeometry::kWorldWidth);
        return;
    }
    levelRead = true;

    // The file is read at the first build and again only when it changes; every other reset builds from what was
    // kept. A level that cannot be read (reported by the read) is an empty one as wide as the shipped level.
    const std::shared_ptr<const LevelFile> file = LevelFile::read(levelFile);
    if (file == nullptr) {
        levelInfo = LevelInfo::ofImage(levelFile, ViewGeometry::kWorldWidth);
        return;
    }
    levelInfo = file->info;
    MapLoader::build(file->markers, *gameItems, enemyManager->spawns);
    tintForLook();
}

sf::Color MainGame::lookTint(LevelLook look) {
    switch (look) {
    case LevelLook::Dusk:
        return kDuskTint;
    case LevelLook::Night:
        return kNightTint;
    case LevelLook::Day:
        break;
    }
    return sf::Color::White;
}

void MainGame::tintForLook() {
    if (levelInfo.look == LevelLook::Day) {
        return;  // the pictures as they are
    }
    const sf::Color tint = lookTint(levelInfo.look);
    for (const auto& item : gameItems->items) {
        const int code = item->typeCode;
        const bool scenery = code == TypeCode::Hill || code == TypeCode::Bush || code == TypeCode::Cloud;
        // Only the blocks that never change picture: a brick or a question block keeps its colours so it reads.
        const bool ground = code == TypeCode::Block && (static_cast<const Block&>(*item).blockType == Block::Floor ||
                                                        static_cast<const Block&>(*item).blockType == Block::Stair);
        if (scenery || ground) {
            item->setFillColor(tint);
        }
    }
}

void MainGame::setUpSky() {
    // The sky and the hero's sheet, like every picture, are decoded once and kept for the whole run.
    if (levelInfo.look == LevelLook::Day) {
        backgroundTexture = TextureCache::load(kSkyFile);
        background.setTexture(backgroundTexture.get(), false);
        // The day sky's rows stretched over the whole level.
        const sf::Vector2u size = backgroundTexture->getSize();
        background.setTextureRect({0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
        background.setSize({levelInfo.width, kViewHeight});
        return;
    }
    if (tiledSkyLook != levelInfo.look) {
        backgroundTexture = TextureCache::load(levelInfo.look == LevelLook::Dusk ? kDuskSkyFile : kNightSkyFile);
        tiledSky = TextureCache::loadRepeated(levelInfo.look == LevelLook::Dusk ? kDuskSkyFile : kNightSkyFile);
        tiledSkyLook = levelInfo.look;
    }
    background.setTexture(tiledSky.get(), false);
    background.setTextureRect(
        {0, 0, static_cast<int>(levelInfo.width / kSkyPixel), static_cast<int>(tiledSky->getSize().y)});
    background.setSize({levelInfo.width, kViewHeight});
}

void MainGame::setUpHud() {
    for (const HudText& hud : kHudTexts) {
        setUpText(this->*hud.element, hud.startString, toVector(hud.home));
    }
    worldText.setString(levelInfo.name);
    hudCoin.setPosition(toVector(kHudCoinHome));
}

void MainGame::resetCamera() {
    view.reset({0.f, 0.f, kViewWidth, kViewHeight});
    view.setViewport({0.f, 0.f, 1.f, 1.f});
    view.setCenter(kHalfViewWidth, kViewHeight / 2.f);
    cameraStart.forget();  // back at the start at once, not panned there
}

void MainGame::resetHero() {
    // Every life starts small; the shrink's sound is silenced at once.
    if (player.powerState == Pemble::kBig) {
        player.powerDown();
        AudioManager::stopAllSounds();
    }
    player.setFillColor(sf::Color::White);  // undoes the vanishing into the castle

    playerTexture = TextureCache::load(kHeroSheetFile);
    player.input = input;
    player.setTexture(playerTexture.get(), false);

    player.setPosition(heroStart.value_or(kHeroStart));
    player.safeSpot = player.getPosition();
    player.stepStart.forget();  // a new life is drawn at the start at once, not slid there from the last
    player.alive = true;
    player.velocity = {0.f, 0.f};
    player.controlsEnabled = true;
    player.forgetJumpGrace();
    player.levelEnd = false;
    player.castleDoorX = castleDoorX();
}

void MainGame::handleInput(float) {
    // Paused in a time attack, Backspace or a gamepad's east button gives the attempt up for the title. Escape's
    // own press unpauses: it is the pause key's.
    if (timeAttack && paused && !presses->waiting(Input::Pause) &&
        (presses->waiting(Input::Backspace) || presses->waiting(Input::MenuBack))) {
        presses->take(Input::Backspace);
        presses->take(Input::MenuBack);
        quitFromPause();
        return;
    }
    // In play or paused, a restart that needs no menu: a new attempt, or the level read again. The pause menu's
    // restart is the pause's.
    if (presses->waiting(Input::Restart)) {
        switch (playing->restart(paused)) {
        case WayOfPlaying::Restart::NewAttempt:
            presses->take(Input::Restart);  // one restart per press
            startAttempt();
            return;
        case WayOfPlaying::Restart::ReadAgain:
            presses->take(Input::Restart);
            restartLevel();
            break;
        case WayOfPlaying::Restart::LoseALife:
        case WayOfPlaying::Restart::Nothing:
            break;
        }
    }
    // One press toggles once (a held key toggles again at the platform's key-repeat rate).
    if (presses->take(Input::Pause)) {
        AudioManager::playSoundbyName("Pause");
        if (paused) {
            // The step that unpauses still runs with no time, and a jump started where nothing moves would find
            // the hero inside the floor: the keys are read again from the next step on.
            unpause();
            return;
        }
        pause();
        // The press that paused (Escape is also the menus' back, the Start button their choose) is not the menu's.
        return;
    }
    if (paused) {
        readPauseMenu();
        return;
    }
    player.handleInput();
}

void MainGame::readPauseMenu() {
    // The restart action works while paused as the menu's restart does.
    if (presses->take(Input::Restart)) {
        restartFromPause();
        return;
    }
    switch (pauseMenu.read(*presses, window->getSize())) {
    case PauseMenu::Choice::Resume:
    case PauseMenu::Choice::Back:
        AudioManager::playSoundbyName("Pause");
        unpause();
        // The press that chose must be let go before it jumps (Space and the south button choose and jump).
        player.holdJumpUntilReleased();
        break;
    case PauseMenu::Choice::Restart:
        restartFromPause();
        break;
    case PauseMenu::Choice::Options:
        // The game stays paused under the options, and their Back returns here.
        optionsMenu->enter(this);
        currentLevel = optionsMenu;
        break;
    case PauseMenu::Choice::Assists:
        // Straight to the options' assists page, whose Back returns here.
        optionsMenu->enter(this, OptionsMenu::Page::Assists);
        currentLevel = optionsMenu;
        break;
    case PauseMenu::Choice::Skip:
        skipFromPause();
        break;
    case PauseMenu::Choice::Quit:
        quitFromPause();
        break;
    case PauseMenu::Choice::SaveAndQuit:
        // The game stays as it stands in this step, paused, so that a continue comes back to it exactly; the
        // session keeps it, then leaves it.
        saveAsked = true;
        break;
    default:
        break;
    }
}

void MainGame::restartFromPause() {
    switch (playing->restart(true)) {
    case WayOfPlaying::Restart::NewAttempt:
        startAttempt();
        return;
    case WayOfPlaying::Restart::ReadAgain:
        restartLevel();
        return;
    case WayOfPlaying::Restart::Nothing:
        return;
    case WayOfPlaying::Restart::LoseALife:
        break;
    }
    // The level starts again as after any death: a life is lost, then the lives screen or the game-over screen.
    // A hero already dying, or at the end of the level, goes on as he was. The end begins at the pole's first touch,
    // which stopped the clock before the pause (the pole is all that stops it but a pause), and lasts through the
    // slide, the wait at its foot and the walk to the castle.
    const bool pastThePole = beforePause.timeStopped || player.levelEnd;
    unpause();
    if (player.alive && !pastThePole) {
        player.die();
    }
}

void MainGame::skipFromPause() {
    if (!skipOffered()) {
        return;
    }
    unpause();
    AudioManager::stopAllMusic();
    take(playing->levelEnd(levelFile, WayOfPlaying::LevelLeft::Skipped));
}

bool MainGame::skipOffered() const {
    // Past the pole the level is being finished: nothing is left to skip.
    return lossesHere >= kLossesBeforeSkip && playing->skipOffered() && !heroTouchedPole();
}

void MainGame::cameToLevel() {
    lossesHere = 0;
    assistedHere = false;
}

void MainGame::quitFromPause() {
    paused = false;
    AudioManager::stopAllMusic();
    leaveFor(menuToReturnTo());
    if (timeAttack) {
        endTimeAttack();
        return;
    }
    if (currentLevel == levelSelect) {
        levelSelect->enter();
    }
    if (playing->quit().tally == Turn::Tally::Fresh) {
        freshTally();
    }
}

void MainGame::leaveAfterSave() {
    quitFromPause();
}

void MainGame::pause() {
    beforePause.timeStopped = timeStopped;
    beforePause.controlsEnabled = player.controlsEnabled;
    beforePause.themePlaying = player.alive && !player.levelEnd && !timeStopped;
    paused = true;
    pauseMenu.open(*input, offersSave && !timeAttack, skipOffered());
    player.controlsEnabled = false;
    timeStopped = true;
    if (beforePause.themePlaying) {
        AudioManager::stopAllMusic();
    } else {
        // The end of the level keeps its tune where it was.
        AudioManager::pauseMusic();
    }
}

void MainGame::unpause() {
    paused = false;
    player.controlsEnabled = beforePause.controlsEnabled;
    timeStopped = beforePause.timeStopped;
    if (beforePause.themePlaying) {
        musicStarted = false;  // the theme starts again from its beginning
    } else {
        AudioManager::resumeMusic();
    }
}

void MainGame::update(float dt) {
    if (freshAttempt) {
        freshAttempt = false;
        return;
    }
    showIfChanged(scoreText, scoreString());
    showIfChanged(coinsText, TextFormat::coinCounterText(player.coins));

    if (!player.alive) {
        updateDeathWait(dt);
    } else if (player.levelEnd) {
        updateLevelEnd(dt);
    } else {
        updatePlaying(dt);
    }
    if (freshAttempt) {
        freshAttempt = false;  // a death started the attempt again: its first step is the next one
        return;
    }

    // Every frame, whatever happened above, also while paused (then dt is 0) and in the frame the screen is left.
    player.update(dt);
    EnemyManager::update(&player, dt);
    MoveablesManager::update(&player, dt, [](MySprite& moveable, float step) {
        if (gameItems != nullptr) {
            gameItems->meetLevel(moveable, step);
        }
    });
    if (gameItems != nullptr) {
        gameItems->updateItems(&player, dt);
    }
    hudCoin.update(dt);
    if (timeAttack && dt > 0.f && currentLevel == this) {
        run.stepped(player, heroTouchedPole());
    }
}

void MainGame::updateDeathWait(float dt) {
    if (playing->waitsAfterDeath()) {
        if (!sharedTimerReaches(dt, kDeathWait)) {
            return;
        }
        // The clock runs once more on the way to the lives screen: it decides between that and the time-up screen.
        if (player.lifeCount > 0) {
            clock.run(dt);
        }
    }
    ++lossesHere;
    take(playing->death(player.lifeCount, static_cast<int>(levelTime)));
}

void MainGame::updateLevelEnd(float dt) {
    if (!player.walkToCastle()) {
        return;
    }
    const WayOfPlaying::LevelLeft finish =
        assistedHere ? WayOfPlaying::LevelLeft::FinishedWithAssists : WayOfPlaying::LevelLeft::Finished;
    if (!playing->timeBonus()) {
        take(playing->levelEnd(levelFile, finish));
        return;
    }
    clock.run(dt);
    const int wholeTime = static_cast<int>(levelTime);
    if (wholeTime > 0) {
        // The time bonus: one unit of the clock becomes points at every step.
        if (sharedTimerReaches(dt, kCountDownStep)) {
            AudioManager::playSoundbyName("ScoreBeep");
            clock.set(static_cast<float>(updateLevelTime(dt) - 1));
            showIfChanged(timeText, TextFormat::decimalText(updateLevelTime(dt)));
            player.score += kPointsPerTimeUnit;
        }
        return;
    }
    if (sharedTimerReaches(dt, kFinalWait)) {
        take(playing->levelEnd(levelFile, finish));
    }
}

void MainGame::take(const Turn& turn) {
    switch (turn.screen) {
    case Turn::Screen::NewAttempt:
        startAttempt();  // no lives screen: straight back to the start
        return;
    case Turn::Screen::Lives:
        if (!turn.nextLevel.empty()) {
            // The next level of the world: its lives screen, built for it, instead of the victory.
            window->setView(window->getDefaultView());
            playLevel(turn.nextLevel);
            lives->showLevel(levelInfo.name);
            currentLevel = Lives::readyFor(player);
        } else {
            leaveFor(Lives::readyFor(player));
        }
        break;
    case Turn::Screen::GameOver:
        leaveFor(gameOver);
        break;
    case Turn::Screen::TimeUp:
        leaveFor(timeUp);
        break;
    case Turn::Screen::YouWin:
        leaveFor(youWin);
        break;
    case Turn::Screen::Title:
        leaveFor(mainMenu);
        break;
    case Turn::Screen::Select:
        leaveFor(levelSelect);
        levelSelect->refresh();
        levelSelect->enter();
        break;
    case Turn::Screen::Results:
        leaveFor(timeAttackResults);
        timeAttackResults->show(run.runSteps, run.bestSteps);
        run.end();
        break;
    }
    if (turn.tally == Turn::Tally::Fresh) {
        freshTally();
    }
    if (turn.screen == Turn::Screen::GameOver) {
        AudioManager::playSoundbyName("GameOver");
    } else if (turn.screen == Turn::Screen::YouWin) {
        AudioManager::playMusicbyName("Victory", false);
    }
}

void MainGame::freshTally() {
    player.lifeCount = Pemble::kStartLives;
    player.coins = 0;
    player.score = 0;
}

void MainGame::playAs(std::unique_ptr<WayOfPlaying> way) {
    playing = std::move(way);
    timeAttack = playing->timeAttack();
}

void MainGame::startGame() {
    selectRun = nullptr;
    cameToLevel();
    if (titleWorld != nullptr) {
        playAs(std::make_unique<WorldPlay>(*titleWorld, std::cerr));
        titleWorld->startFromTitle();
        playLevel(titleWorld->levelFile());
        lives->showLevel(levelInfo.name);
    } else {
        playAs(std::make_unique<SingleLevelPlay>(levelFile != kLevelFile));
    }
    readLevel();
    currentLevel = Lives::readyFor(player);
}

void MainGame::startFromSelect(WorldRun& run) {
    selectRun = &run;
    cameToLevel();
    playAs(std::make_unique<SelectPlay>(run, std::cerr));
    playLevel(run.levelFile());
    lives->showLevel(levelInfo.name);
    freshTally();
    currentLevel = Lives::readyFor(player);
}

void MainGame::startTestPlay(std::optional<sf::Vector2f> heroAt) {
    selectRun = nullptr;
    cameToLevel();
    playAs(std::make_unique<TestPlay>());
    heroStart = heroAt;
    resetLevel();
    currentLevel = this;
}

void MainGame::playLevel(const std::string& file) {
    if (file.empty() || file == levelFile) {
        readLevel();
        return;
    }
    levelFile = file;
    cameToLevel();
    resetLevel();
}

Level* MainGame::menuToReturnTo() const {
    if (playing->menu() == Turn::Screen::Select) {
        return levelSelect;
    }
    return mainMenu;
}

void MainGame::updatePlaying(float dt) {
    if (!paused && !gameState.assists.designed()) {
        assistedHere = true;  // a choice made and taken back while paused played no part
    }
    clock.run(dt);
    if (static_cast<int>(levelTime) <= 0) {
        player.die();
        return;
    }
    if (paused) {
        return;
    }
    if (!musicStarted) {
        AudioManager::playMusicbyName("LevelTheme", true);
        musicStarted = true;
    }
    // Read after the clock has run once above: in normal play the clock falls at twice real time.
    showIfChanged(timeText, TextFormat::decimalText(updateLevelTime(dt)));
    followHero();

    // The hero cannot leave the screen to the left.
    const float leftEdge = view.getCenter().x - kHalfViewWidth;
    if (leftEdge >= player.getPosition().x) {
        player.setPosition(leftEdge, player.getPosition().y);
    }
}

void MainGame::followHero() {
    // The camera only moves right, and only while the hero walks right at or past the middle of the screen.
    const sf::Vector2f p = player.getPosition();
    if (!(p.x >= view.getCenter().x && player.velocity.x > 0.f)) {
        return;
    }
    placeCamera(p.x);
}

void MainGame::placeCamera(float middleX) {
    view.reset({middleX - kHalfViewWidth, 0.f, kViewWidth, kViewHeight});
    for (const HudText& hud : kHudTexts) {
        shiftX(this->*hud.element, middleX + offsetFromMiddle(hud.home));
    }
    shiftX(hudCoin, middleX + offsetFromMiddle(kHudCoinHome));
}

void MainGame::leaveFor(Level* next) {
    // The other screens draw unscrolled.
    window->setView(window->getDefaultView());
    currentLevel = next;
    resetLevel();
}

void MainGame::noteStepStart() {
    player.stepStart.note(player.getPosition());
    cameraStart.note(view.getCenter());
}

sf::View MainGame::drawnCamera() const {
    sf::View drawn = view;
    drawn.setCenter(cameraStart.drawn(view.getCenter(), intoLastStep));
    return drawn;
}

void MainGame::render() {
    // The camera's picture keeps its shape in a window of any size (fullscreen). The world is drawn from the camera
    // between steps; the HUD, which keeps its place on the screen, from the camera the step left.
    const sf::View world = Letterbox::fitted(drawnCamera(), window->getSize());
    const sf::View hud = Letterbox::fitted(view, window->getSize());
    window->setView(world);
    // The sky pictures are opaque and the sky is drawn first, over the whole view: copied rather than blended, the
    // picture is the same and the copy is cheaper.
    window->draw(background, sf::RenderStates(sf::BlendNone));
    if (gameItems != nullptr) {
        gameItems->drawItems(window, intoLastStep);
    }
    EnemyManager::draw(window, intoLastStep);
    MoveablesManager::draw(window, intoLastStep);
    if (timeAttack) {
        drawGhost();
    }
    window->setView(hud);
    window->draw(playerLabel);
    window->draw(scoreText);
    window->draw(coinsText);
    window->draw(hudCoin);
    window->draw(worldLabel);
    window->draw(worldText);
    window->draw(timeLabel);
    window->draw(timeText);
    if (timeAttack) {
        drawRunTimer();
    }
    window->setView(world);
    heroDrawnAt = player.drawnPosition(intoLastStep);
    player.drawBetweenSteps(*window, intoLastStep);  // over the HUD
    window->setView(hud);
    if (rewindSign) {
        drawRewindSign();
    }
    if (paused) {
        window->draw(pausedText);
        // The menu keeps its place on the screen, wherever the camera is.
        window->setView(Letterbox::pictureView(window->getSize()));
        pauseMenu.draw(*window, font);
    }
}

void MainGame::drawRewindSign() {
    // Drawn on the unscrolled picture, under the HUD's middle, in blocks of three pixels as the pictures are.
    const sf::View before = window->getView();
    window->setView(Letterbox::pictureView(window->getSize()));
    constexpr float kBlock = 3.f;
    constexpr int kArrowRows = 11;  // blocks high; each arrow is six blocks wide at its back
    constexpr float kTop = 96.f;
    constexpr float kOutline = kBlock;
    const float left = ViewGeometry::kHalfViewWidth - 12.f * kBlock;
    sf::RectangleShape block;
    const auto drawArrows = [&](float grow, const sf::Color& colour) {
        block.setFillColor(colour);
        for (int arrow = 0; arrow < 2; ++arrow) {
            const float arrowLeft = left + static_cast<float>(arrow) * 12.f * kBlock;
            for (int row = 0; row < kArrowRows; ++row) {
                // The point at the left, the back six blocks to the right: a row is wider the nearer the middle.
                const int fromMiddle = row < kArrowRows / 2 ? kArrowRows / 2 - row : row - kArrowRows / 2;
                const float x = arrowLeft + static_cast<float>(fromMiddle) * kBlock;
                const float width = static_cast<float>(kArrowRows / 2 + 1 - fromMiddle) * kBlock;
                block.setPosition(x - grow, kTop + static_cast<float>(row) * kBlock - grow);
                block.setSize({width + 2.f * grow, kBlock + 2.f * grow});
                window->draw(block);
            }
        }
    };
    drawArrows(kOutline, MenuText::kInk);
    drawArrows(0.f, MenuText::kWhite);
    const float wordLeft = ViewGeometry::kHalfViewWidth - 3.f * 5.f * kBlock;  // six letters of five blocks
    MenuText::draw(*window, font, "REWIND", wordLeft - kBlock, kTop + static_cast<float>(kArrowRows) * kBlock + 6.f,
                   MenuText::kWhite);
    window->setView(before);
}

std::string MainGame::scoreString() const {
    return TextFormat::scoreText(player.score);
}

int MainGame::updateLevelTime(float dt) {
    clock.run(dt);
    return LevelClock::whole();
}

bool MainGame::customLevel() const {
    if (!playing) {
        return levelFile != kLevelFile;  // the way of playing is being chosen from it
    }
    return playing->restart(true) == WayOfPlaying::Restart::ReadAgain;
}

void MainGame::restartLevel() {
    std::string reason;
    if (!LevelFile::canRead(levelFile, reason)) {
        std::cout << "Level not reloaded: " << TextReader::escaped(levelFile) << ": " << reason << std::endl;
        return;
    }
    paused = false;
    player.controlsEnabled = true;
    // A wait or a flag slide of the old level must not carry over into the new one.
    timer = 0.f;
    flagSliding = false;
    resetLevel();
}

void MainGame::setUpText(sf::Text& text, const char* string, sf::Vector2f position) {
    text.setFont(font);
    text.setCharacterSize(TextFormat::kHudCharacterSize);
    text.setFillColor(sf::Color::White);
    // Outlined in ink, as the time attack's texts: white letters must read over the white clouds too. The outline
    // is built with the letters, only when the string changes.
    text.setOutlineColor(MenuText::kInk);
    text.setOutlineThickness(kOutline);
    text.setString(string);
    text.setPosition(position);
}

void MainGame::startTimeAttack(WorldRun* fromSelect) {
    selectRun = fromSelect;
    cameToLevel();
    playLevel(fromSelect != nullptr ? fromSelect->levelFile() : homeLevelFile);
    playAs(std::make_unique<TimeAttackPlay>(fromSelect != nullptr ? Turn::Screen::Select : Turn::Screen::Title));
    currentLevel = this;
    startAttempt();
    // The step that chose has run to its end: nothing of it is left to skip.
    freshAttempt = false;
}

void MainGame::startAttempt() {
    // A new hero, as the one built at start-up: nothing of the last attempt (its animation, a jump it was in, a
    // wait of its own) can carry over into this one.
    std::destroy_at(&player);
    ::new (static_cast<void*>(&player)) Pemble();
    player.lifeCount = 1;
    resetSharedValues();
    paused = false;
    resetLevel();
    AudioManager::stopAllSounds();
    AudioManager::stopAllMusic();
    window->setView(window->getDefaultView());
    run.begin(kHeroStartX, poleX());
    freshAttempt = true;
}

void MainGame::endTimeAttack() {
    run.leave();
    freshTally();
    currentLevel = menuToReturnTo();
    if (currentLevel == levelSelect) {
        levelSelect->refresh();
        levelSelect->enter();
    }
    // Between games the level is the one alone, or the select's, as before the time attack.
    if (selectRun != nullptr) {
        playAs(std::make_unique<SelectPlay>(*selectRun, std::cerr));
    } else {
        playAs(std::make_unique<SingleLevelPlay>(levelFile != kLevelFile));
    }
}

bool MainGame::heroTouchedPole() const {
    return flagSliding || player.levelEnd;
}

float MainGame::poleX() const {
    // A level without a pole: the splits measure the way to where the castle would be.
    return levelInfo.poleX.value_or(Pemble::kCastleDoorX);
}

float MainGame::castleDoorX() const {
    return levelInfo.poleX ? *levelInfo.poleX + PoleLayout::kDoorFromPole : Pemble::kCastleDoorX;
}

void MainGame::drawGhost() {
    const GhostPath::Frame* frame = showGhost ? run.ghostNow() : nullptr;
    if (frame == nullptr || !frame->visible) {
        return;
    }
    ghost.setTexture(playerTexture.get(), false);
    ghost.setTextureRect(frame->picture);
    ghost.setSize(frame->size);
    ghost.setPosition(frame->position);
    ghost.setFillColor(kGhostColour);
    window->draw(ghost);
}

void MainGame::drawRunTimer() {
    // The texts keep their place on the screen, wherever the camera is.
    const float left = view.getCenter().x - kHalfViewWidth;
    const std::uint64_t shownSteps = run.reachedPole() ? run.runSteps : run.attemptSteps;
    showIfChanged(runText, TextFormat::runTimeText(shownSteps));
    runText.setPosition(left + kRunTimerHome.x, kRunTimerHome.y);
    window->draw(runText);
    if (const std::optional<std::int64_t> gap = run.gapShown()) {
        showIfChanged(gapText, TextFormat::gapText(*gap));
        gapText.setFillColor(*gap <= 0 ? MenuText::kAhead : MenuText::kBehind);
        gapText.setPosition(left + kGapHome.x, kGapHome.y);
        window->draw(gapText);
    }
}
