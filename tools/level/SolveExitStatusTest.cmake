# Checks `solve` from the command line: a fixture source with a pit is solved, and the game itself plays the replay
# written to the pole (status 0); a wrong command line is 64, a missing level 2. Run by CTest under a display;
# arguments: TOOL, GAME, FIXTURES (tests/tools/solve), WORK_DIR.
set(replay ${WORK_DIR}/solve-pit.replay)
set(image ${WORK_DIR}/solve-pit.png)

function(expect_status status out_pattern err_pattern)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL ${status})
        message(FATAL_ERROR "'${ARGN}' exited with ${result}, expected ${status}; it said: ${output}${errors}")
    endif()
    if(NOT output MATCHES "${out_pattern}" OR NOT errors MATCHES "${err_pattern}")
        message(FATAL_ERROR
            "'${ARGN}' said '${output}' and '${errors}', expected '${out_pattern}' and '${err_pattern}'")
    endif()
endfunction()

expect_status(64 "^$" "usage" ${TOOL} solve ${FIXTURES}/pit.level --budget soon)
expect_status(64 "^$" "usage" ${TOOL} check ${FIXTURES}/pit.level --solved)
expect_status(2 "^$" "no-such.level: cannot read the level source" ${TOOL} solve ${WORK_DIR}/no-such.level)
expect_status(0
    "^finishable: the pole after [0-9]+\\.[0-9] s \\([0-9,]+ steps\\); replay written to [^\n]*solve-pit\\.replay\nsearched [0-9,]+ moves in [0-9.]+ s; peak memory [0-9,]+ MB\n$"
    "" ${TOOL} solve ${FIXTURES}/pit.level --out ${replay})
# The replay names the picture the source builds, byte for byte.
expect_status(0 "^$" "^$" ${TOOL} build ${FIXTURES}/pit.level ${image})
expect_status(0 "^replay ended after [0-9]+ steps: screen=you-win " "" ${GAME} --level ${image} --replay ${replay} --fast)
