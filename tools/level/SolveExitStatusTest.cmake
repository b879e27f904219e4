# Checks `solve` from the command line: a fixture source with a pit is solved, and the game itself plays the replay
# written to the pole on that source (status 0); a wrong command line is 64, a missing level 2. Run by CTest under a display;
# arguments: TOOL, GAME, FIXTURES (tests/tools/solve), WORK_DIR.
set(replay ${WORK_DIR}/solve-pit.replay)
set(image ${WORK_DIR}/solve-pit.png)

set(PROGRAM ${TOOL})
include(${CMAKE_CURRENT_LIST_DIR}/../ExpectExit.cmake)

expect(64 "^$" "usage" solve ${FIXTURES}/pit.level --budget soon)
expect(64 "^$" "usage" check ${FIXTURES}/pit.level --solved)
expect(2 "^$" "no-such.level: cannot read the level source" solve ${WORK_DIR}/no-such.level)
expect(0
    "^finishable: the pole after [0-9]+\\.[0-9] s \\([0-9,]+ steps\\); replay written to [^\n]*solve-pit\\.replay\nsearched [0-9,]+ moves in [0-9.]+ s; peak memory [0-9,]+ MB\n$"
    "" solve ${FIXTURES}/pit.level --out ${replay})
# A level that cannot be finished is 1, and the report names the column where the attempts stop, as the source
# numbers its columns: high-wall.level's wall stands in column 5, so a hero 50 pixels wide stops with his whole body
# in column 4 (x 220 to 274), at the wall's foot.
expect(1
    "^no way to the pole found in [0-9]+\\.[0-9] s; the furthest attempt reached x 22[0-9], y [0-9]+ \\(column 4\\)\n"
    "" solve ${FIXTURES}/high-wall.level --out ${WORK_DIR}/solve-high-wall.replay)
# The game plays the source itself, and the replay names the source: it plays back on the source, not on the picture
# the source builds (another file, with another hash).
expect(0 "^$" "^$" build ${FIXTURES}/pit.level ${image})
set(PROGRAM ${GAME})
expect(0 "^replay ended after [0-9]+ steps: screen=you-win " "" --level ${FIXTURES}/pit.level --replay ${replay} --fast)
expect(2 "^$" "recorded on another level image" --level ${image} --replay ${replay} --fast)
