# The real game binary's command line: statuses and messages. Run without a display on purpose: every answer
# here, the refused level files included, must come before the game looks for a window.
# Arguments: GAME, WORK_DIR.
set(damaged ${WORK_DIR}/damaged-level.png)
file(WRITE ${damaged} "\x89PNG but not really")

function(expect status out_pattern err_pattern)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY ${GAME} ${ARGN}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL ${status})
        message(FATAL_ERROR "'${ARGN}' exited with ${result}, expected ${status}; it said: ${output}${errors}")
    endif()
    if(NOT output MATCHES "${out_pattern}" OR NOT errors MATCHES "${err_pattern}")
        message(FATAL_ERROR
            "'${ARGN}' said '${output}' and '${errors}', expected '${out_pattern}' and '${err_pattern}'")
    endif()
endfunction()

expect(0 "^Pellimor 1\\.0\\.0\n$" "^$" --version)
expect(0 "^usage: pellimor \\[options\\]\n.*--level FILE\\.png.*--fullscreen" "^$" --help)
expect(2 "^$" "^pellimor: unknown option --speed\nusage: pellimor" --speed)
expect(2 "^$" "^pellimor: --level needs FILE\\.png\nusage:" --level)
expect(2 "^$" "^pellimor: cannot play the level \"[^\n]*no-such-level\\.png\": no such file\n$"
       --level ${WORK_DIR}/no-such-level.png)
expect(2 "^$" "^pellimor: cannot play the level \"[^\n]*damaged-level\\.png\": not an image the game can read [^\n]*\n$"
       --fullscreen --level ${damaged})
# A good level gets past the command line: without a display the game then says it needs one.
expect(1 "^$" "DISPLAY is not set" --level "${CMAKE_CURRENT_LIST_DIR}/../../Assets/Sprites/Tile Maps/1-1.png")
