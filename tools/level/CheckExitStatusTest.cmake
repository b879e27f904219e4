# Checks the exit statuses and the one-line messages of `check` and `preview`. Run by CTest under a display;
# arguments: TOOL, LEVEL (the shipped level image), SOURCE (a level source without a pole), WORK_DIR.
set(faulty ${WORK_DIR}/check-faulty.png)
set(picture ${WORK_DIR}/check-preview.png)

function(expect_status status out_pattern err_pattern)
    execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL ${status})
        message(FATAL_ERROR "'${ARGN}' exited with ${result}, expected ${status}; it said: ${output}${errors}")
    endif()
    if(NOT output MATCHES "${out_pattern}" OR NOT errors MATCHES "${err_pattern}")
        message(FATAL_ERROR
            "'${ARGN}' said '${output}' and '${errors}', expected '${out_pattern}' and '${err_pattern}'")
    endif()
endfunction()

expect_status(0 "^$" "^$" check ${LEVEL})
expect_status(0 "^$" "" build ${SOURCE} ${faulty})
expect_status(1 "check-faulty.png: error at \\(0, 0\\): no flag pole" "" check ${faulty})
expect_status(2 "^$" "no-such-level.png: cannot read the level image" check ${WORK_DIR}/no-such-level.png)
expect_status(0 "^$" "^$" preview ${LEVEL} ${picture} --scale 0.1 --grid)
expect_status(64 "^$" "usage" preview ${LEVEL} ${picture} --scale)
expect_status(2 "^$" "the scale must be above 0" preview ${LEVEL} ${picture} --scale 3)
