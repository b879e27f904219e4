# expect(STATUS OUT_PATTERN ERR_PATTERN ARGS...): runs the program ${PROGRAM} with ARGS, with the environment changes
# listed in ${PROGRAM_ENVIRONMENT} (arguments of `cmake -E env`, if any), and fails unless it exits with STATUS and
# its standard output and error match the two patterns ("" matches anything). Shared by the exit-status checks of
# the game and of the tools, which keep one convention.
function(expect status out_pattern err_pattern)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${PROGRAM_ENVIRONMENT} ${PROGRAM} ${ARGN}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL ${status})
        message(FATAL_ERROR "'${ARGN}' exited with ${result}, expected ${status}; it said: ${output}${errors}")
    endif()
    if(NOT output MATCHES "${out_pattern}" OR NOT errors MATCHES "${err_pattern}")
        message(FATAL_ERROR
            "'${ARGN}' said '${output}' and '${errors}', expected '${out_pattern}' and '${err_pattern}'")
    endif()
endfunction()
