# Checks the exit statuses and the one-line messages of `check` and `preview`. Run by CTest under a display;
# arguments: TOOL, LEVEL (the shipped level image), SOURCE (a level source without a pole), WORK_DIR.
set(faulty ${WORK_DIR}/check-faulty.png)
set(picture ${WORK_DIR}/check-preview.png)

set(PROGRAM ${TOOL})
include(${CMAKE_CURRENT_LIST_DIR}/../ExpectExit.cmake)

expect(0 "^$" "^$" check ${LEVEL})
expect(0 "^$" "" build ${SOURCE} ${faulty})
expect(1 "check-faulty.png: error at \\(0, 0\\): no flag pole" "" check ${faulty})
expect(2 "^$" "no-such-level.png: cannot read the level image" check ${WORK_DIR}/no-such-level.png)
expect(0 "^$" "^$" preview ${LEVEL} ${picture} --scale 0.1 --grid)
expect(64 "^$" "usage" preview ${LEVEL} ${picture} --scale)
expect(2 "^$" "the scale must be above 0" preview ${LEVEL} ${picture} --scale 3)
