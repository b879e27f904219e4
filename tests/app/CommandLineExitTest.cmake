# The real game binary's command line: statuses and messages. Run without a display on purpose: every answer
# here, the refused level files included, must come before the game looks for a window.
# Arguments: GAME, WORK_DIR, VERSION (the project's).
set(damaged ${WORK_DIR}/damaged-level.png)
file(WRITE ${damaged} "\x89PNG but not really")

set(PROGRAM ${GAME})
set(PROGRAM_ENVIRONMENT --unset=DISPLAY)
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/ExpectExit.cmake)

string(REPLACE "." "\\." version_pattern "${VERSION}")
expect(0 "^Pellimor ${version_pattern}\n$" "^$" --version)
expect(0 "^usage: pellimor \\[options\\]\n.*--level FILE\\.png.*--fullscreen" "^$" --help)
expect(2 "^$" "^pellimor: unknown option --speed\nusage: pellimor" --speed)
expect(2 "^$" "^pellimor: --level needs FILE\\.png\nusage:" --level)
expect(2 "^$" "^pellimor: cannot play the level \"[^\n]*no-such-level\\.png\": no such file\n$"
       --level ${WORK_DIR}/no-such-level.png)
expect(2 "^$" "^pellimor: cannot play the level \"[^\n]*damaged-level\\.png\": not an image the game can read [^\n]*\n$"
       --fullscreen --level ${damaged})
# A good level gets past the command line: without a display the game then says it needs one.
expect(1 "^$" "DISPLAY is not set" --level "${CMAKE_CURRENT_LIST_DIR}/../../Assets/Sprites/Tile Maps/1-1.png")
