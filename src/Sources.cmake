# Every source file of the game but main, listed by hand so that a new file is added on purpose. The game, the
# benchmark and the fuzzer all build the game from this one list.
set(PELLIMOR_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/app/AssetLocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app/DisplayRate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app/FramePacing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app/Game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app/Gamepad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio/AudioManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio/SoundDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/AtomicFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/FileStamp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/GameMemory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/GameState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/Globals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/OutsideFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/OutsideGraphics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/PngEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/Presses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/ProcessMemory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/TextReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/XdgFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/EditStack.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/EditorHelp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/EditorHint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/EditorPalette.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/EditorScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/EditorScript.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/EditorView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/LevelDocument.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/LevelEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/EditorFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editor/RecoveryCopy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enemies/Enemy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enemies/EnemyManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enemies/Glumpet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enemies/Torvik.cpp
    ${CMAKE_CURRENT_LIST_DIR}/items/Block.cpp
    ${CMAKE_CURRENT_LIST_DIR}/items/Coin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/items/Flag.cpp
    ${CMAKE_CURRENT_LIST_DIR}/items/Pole.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/Bush.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/Castle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/Cloud.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/GameItemsManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/Hill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/LevelImageRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/LevelMarkers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/MapLoader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/MarkerColour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level/Pipe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/LevelChecker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/LevelImageHeader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/LevelImageWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/LevelLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/LevelSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/LevelSourceError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/LevelSourceMarkers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/LevelSourceWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelsource/MarkerCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/player/Pemble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/powerups/Moveables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/powerups/MoveablesManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/powerups/Mushroom.cpp
    ${CMAKE_CURRENT_LIST_DIR}/powerups/OneUp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay/Replay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayRecorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/SelectPlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/SingleLevelPlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/TestPlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/TimeAttackPlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/WayOfPlaying.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/WorldPlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/FocusList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/GameFont.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/GameOver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/HowToPlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/Letterbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/Level.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/LevelSelect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/LevelThumbnail.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/LevelClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/Lives.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/MainGame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/MainMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/MenuButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/MenuText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/OptionsMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/PauseMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/TextFormat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/TimeAttackResults.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/TimeUp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/TimedScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screens/YouWin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session/BestRunCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session/SavedGame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session/RewindHistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session/Session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/Bindings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/KeyNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/CardControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/CardPainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/ExportCard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/GetWorldsScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/IndexSignature.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/WorldArchive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/WorldCard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/WorldCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/WorldExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/WorldFetch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/WorldIndex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/share/WorldInstall.cpp
    ${CMAKE_CURRENT_LIST_DIR}/solver/LevelSolver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/solver/ParentDeath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/solver/ProofCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/solver/ProofSearch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/Animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/Collision.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/Contact.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/GameItems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/MySprite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/ScreenCulling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/SizeableItem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/StepStart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprites/TextureCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timeattack/GhostPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timeattack/TimeAttackRecorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timeattack/TimeAttackRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world/Progress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world/ProofMarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world/World.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world/WorldRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timeattack/PersonalBests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world/LevelFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world/LevelInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world/LevelTemplate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world/MyLevels.cpp
)

# What the game's library links, for the same three: SFML; RandR, which tells the display's refresh rate that the
# window library does not (app/DisplayRate); and OpenAL itself, below SFML's audio, since SFML cannot tell whether it
# found a playback device and the game asks OpenAL once (audio/SoundDevice); libpng, which encodes the pictures the
# game saves in memory, so they are written through the game's atomic writer (core/PngEncoder).
find_package(PNG REQUIRED)
# The check of a stored best plays its game on a thread of its own (session/BestRunCheck).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PELLIMOR_XRANDR REQUIRED IMPORTED_TARGET xrandr x11)
pkg_check_modules(PELLIMOR_OPENAL REQUIRED IMPORTED_TARGET openal)
# A world file is a gzip tar read and written by libarchive, its members' SHA-256 from libsodium (share/WorldArchive).
# A world index is fetched over https by libcurl and read only when its Ed25519 signature checks, by libsodium too.
pkg_check_modules(PELLIMOR_LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(PELLIMOR_SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(PELLIMOR_CURL REQUIRED IMPORTED_TARGET libcurl)
set(PELLIMOR_CORE_LIBRARIES sfml-graphics sfml-window sfml-system sfml-audio PkgConfig::PELLIMOR_XRANDR
    PkgConfig::PELLIMOR_OPENAL PNG::PNG Threads::Threads PkgConfig::PELLIMOR_LIBARCHIVE PkgConfig::PELLIMOR_SODIUM
    PkgConfig::PELLIMOR_CURL)
