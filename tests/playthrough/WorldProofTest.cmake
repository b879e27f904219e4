# The real game plays a level of the shipped world from its proof, fast, and the proof ends at the level's end, as
# recorded: status 0 (a proof whose end differs is 1, one recorded on another file 2). Needs a display (the game
# opens its window before it plays). The game has folders of its own, and a stopped or stuck game fails within a
# bound. Arguments: GAME, LEVEL (as the pack names it, from the repository root), PROOF, WORK_DIR.
set(PROGRAM ${GAME})
set(PROGRAM_ENVIRONMENT ALSOFT_DRIVERS=null)
set(PROGRAM_TIMEOUT 120)
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/ExpectExit.cmake)
get_filename_component(levelName "${LEVEL}" NAME_WE)
own_folders(${WORK_DIR}/world-proof-${levelName})

expect(0 "^replay ended after [0-9]+ steps: screen=you-win " "" --level ${LEVEL} --replay ${PROOF} --fast)
