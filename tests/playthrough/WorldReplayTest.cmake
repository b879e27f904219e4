# The real game plays the committed replay of the shipped world from the title to the victory screen, through every
# level's lives screen; the same replay with the first level played alone is refused with one line and status 2,
# since it goes on to levels a level played alone never reaches. Arguments: GAME, REPLAY, FIRST_LEVEL.
set(PROGRAM ${GAME})
set(PROGRAM_ENVIRONMENT ALSOFT_DRIVERS=null)
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/ExpectExit.cmake)

expect(0 "^replay ended after [0-9]+ steps: screen=you-win " "" --replay ${REPLAY} --fast)
expect(2 "^$" "^pellimor: [^\n]*world-1\\.replay: it goes on to a level \\(hash [0-9a-f]+\\) that a level played alone never reaches\n$"
       --level ${FIRST_LEVEL} --replay ${REPLAY} --fast)
