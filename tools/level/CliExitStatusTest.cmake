# Checks the level tool's exit statuses and that a source error names its line. Run by CTest; arguments:
# TOOL, TEST_DATA, WORK_DIR.
set(out ${WORK_DIR}/cli-test.png)

set(PROGRAM ${TOOL})
include(${CMAKE_CURRENT_LIST_DIR}/../ExpectExit.cmake)

expect(0 "" "^$" build ${TEST_DATA}/tiny.level ${out})
expect(1 "" "unknown-character.level:4: unknown grid character 'x' at column 3"
    build ${TEST_DATA}/unknown-character.level ${out})
expect(2 "" "cannot read the level source" build ${TEST_DATA}/no-such-file.level ${out})
expect(0 "" "^$" compare ${out} ${out})
expect(64 "" "usage" build ${TEST_DATA}/tiny.level)
