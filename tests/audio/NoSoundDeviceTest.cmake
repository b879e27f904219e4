# The real game on a machine without a sound device: it says so in one line and plays the level to its end in
# silence, the count-down included, as the recording has it. Nothing the audio libraries would say reaches the
# terminal. OpenAL is pointed at ALSA with an empty configuration (no device on any machine), and at a driver that
# does not exist; with the suite's null driver, a device, the line is not said. Needs a display.
# Arguments: GAME, WORK_DIR, LEVEL, REPLAY.
set(folder ${WORK_DIR}/no-sound-device)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
file(WRITE ${folder}/empty-alsa.conf "")
set(kLine "pellimor: no sound device can be opened: the game plays without sound\n")
set(kMostErrorBytes 4096)   # the one line, and the window library's own few
set(kMostSeconds 30)        # the replay takes under a second; a game that writes without end is stopped here

# play(NAME ALSOFT_DRIVERS [VARIABLE=VALUE...]): plays the recording fast with those settings, in data folders of
# its own; leaves the game's standard error in `errors`, and fails unless it ended as recorded, in time.
function(play name drivers)
    set(errorFile ${folder}/${name}.err)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ALSOFT_DRIVERS=${drivers} ${ARGN} XDG_DATA_HOME=${folder}/${name}/data
                XDG_STATE_HOME=${folder}/${name}/state XDG_CONFIG_HOME=${folder}/${name}/config
                ${GAME} --level ${LEVEL} --replay ${REPLAY} --fast
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_FILE ${errorFile} TIMEOUT ${kMostSeconds})
    file(SIZE ${errorFile} errorBytes)
    if(errorBytes GREATER kMostErrorBytes)
        file(READ ${errorFile} head LIMIT 600)
        file(REMOVE ${errorFile})
        message(FATAL_ERROR "${name}: ${errorBytes} bytes on standard error (at most ${kMostErrorBytes}), from:\n${head}")
    endif()
    file(READ ${errorFile} errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name}: the game ended with '${result}', not 0; it said '${output}' and '${errors}'")
    endif()
    if(NOT output MATCHES "^replay ended after 15519 steps: screen=you-win ")
        message(FATAL_ERROR "${name}: the replay did not end at the victory as recorded: '${output}'")
    endif()
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

foreach(case IN ITEMS "alsa-without-a-card;alsa;ALSA_CONFIG_PATH=${folder}/empty-alsa.conf"
                      "unknown-driver;no-such-driver")
    play(${case})
    list(GET case 0 name)
    string(FIND "${errors}" "${kLine}" first)
    string(FIND "${errors}" "${kLine}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "${name}: not once '${kLine}' on standard error, but: '${errors}'")
    endif()
    string(REPLACE "${kLine}" "" others "${errors}")
    if(others MATCHES "(OpenAL|AL lib|ALSA|audio|sound)")
        message(FATAL_ERROR "${name}: the audio libraries spoke after all: '${others}'")
    endif()
endforeach()

play(null-driver null)
if(errors MATCHES "sound device")
    message(FATAL_ERROR "with the null driver, which is a device, the game said: '${errors}'")
endif()
