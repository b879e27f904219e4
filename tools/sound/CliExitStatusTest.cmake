# Checks the sound tool's exit statuses, the tools' shared convention: a mistake in a recipe exits 1 and names its
# file and line, a folder that cannot be read exits 2, a wrong command line 64. Run by CTest with
# -DTOOL=<pellimor-sound> -DWORK_DIR=<scratch folder>.
function(expect_status status pattern)
    execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL ${status})
        message(FATAL_ERROR "'${ARGN}' exited with ${result}, expected ${status}; it said: ${errors}")
    endif()
    if(NOT errors MATCHES "${pattern}")
        message(FATAL_ERROR "'${ARGN}' said '${errors}', expected it to match '${pattern}'")
    endif()
endfunction()

set(recipes ${WORK_DIR}/sound-cli)
file(REMOVE_RECURSE ${recipes})
file(MAKE_DIRECTORY ${recipes}/music)
file(WRITE ${recipes}/effects.txt "effect Broken\nnonsense here\n")

expect_status(64 "usage" generate ${recipes})
expect_status(2 "pellimor-sound: .*no-such-folder.*cannot be read" generate ${WORK_DIR}/no-such-folder ${recipes}/out)
expect_status(1 "pellimor-sound: effects.txt:2" generate ${recipes} ${recipes}/out)
