# expect(STATUS OUT_PATTERN ERR_PATTERN ARGS...): runs the program ${PROGRAM} with ARGS, with the environment changes
# listed in ${PROGRAM_ENVIRONMENT} (arguments of `cmake -E env`, if any), and fails unless it exits with STATUS and
# its standard output and error match the two patterns ("" matches anything). A run that outlasts
# ${PROGRAM_TIMEOUT} seconds (300 unless set) is ended and fails: a program that hangs or is stopped fails its check
# instead of holding it. Shared by the exit-status checks of the game and of the tools, which keep one convention.
function(expect status out_pattern err_pattern)
    set(timeout 300)
    if(DEFINED PROGRAM_TIMEOUT)
        set(timeout ${PROGRAM_TIMEOUT})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${PROGRAM_ENVIRONMENT} ${PROGRAM} ${ARGN}
                    TIMEOUT ${timeout}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL ${status})
        message(FATAL_ERROR "'${ARGN}' exited with ${result}, expected ${status}; it said: ${output}${errors}")
    endif()
    if(NOT output MATCHES "${out_pattern}" OR NOT errors MATCHES "${err_pattern}")
        message(FATAL_ERROR
            "'${ARGN}' said '${output}' and '${errors}', expected '${out_pattern}' and '${err_pattern}'")
    endif()
endfunction()

# own_folders(FOLDER): makes FOLDER afresh, and from then on the program runs with its home and its XDG configuration,
# data and state folders in it (FOLDER/home, FOLDER/config, FOLDER/data, FOLDER/state): a check never reads or writes
# the player's own settings, progress or bests.
macro(own_folders folder)
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/home ${folder}/config ${folder}/data ${folder}/state)
    list(APPEND PROGRAM_ENVIRONMENT HOME=${folder}/home XDG_CONFIG_HOME=${folder}/config XDG_DATA_HOME=${folder}/data
         XDG_STATE_HOME=${folder}/state)
endmacro()
