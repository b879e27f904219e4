# Checks the level tool's exit statuses and that a source error names its line. Run by CTest; arguments:
# TOOL, TEST_DATA, WORK_DIR.
set(out ${WORK_DIR}/cli-test.png)

function(expect_status status pattern)
    execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL ${status})
        message(FATAL_ERROR "'${ARGN}' exited with ${result}, expected ${status}; it said: ${errors}")
    endif()
    if(NOT errors MATCHES "${pattern}")
        message(FATAL_ERROR "'${ARGN}' said '${errors}', expected it to match '${pattern}'")
    endif()
endfunction()

expect_status(0 "^$" build ${TEST_DATA}/tiny.level ${out})
expect_status(1 "unknown-character.level:4: unknown grid character 'x' at column 3"
    build ${TEST_DATA}/unknown-character.level ${out})
expect_status(2 "cannot read the level source" build ${TEST_DATA}/no-such-file.level ${out})
expect_status(0 "^$" compare ${out} ${out})
expect_status(64 "usage" build ${TEST_DATA}/tiny.level)
