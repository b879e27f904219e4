# The real game plays the committed replay of the shipped world from the title to the victory screen, through every
# level's lives screen; the same replay with the first level played alone is refused with one line and status 2,
# since it goes on to levels a level played alone never reaches. A replay is someone's old game: the levels it
# finishes are not the player's, so the player's progress file is as it was after it, whole or damaged, and none is
# made where there was none. The game has folders of its own, and a stopped or stuck game fails within a bound.
# Arguments: GAME, REPLAY, FIRST_LEVEL, WORK_DIR.
set(PROGRAM ${GAME})
set(PROGRAM_ENVIRONMENT ALSOFT_DRIVERS=null)
set(PROGRAM_TIMEOUT 120)
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/ExpectExit.cmake)
set(folders ${WORK_DIR}/world-replay)
own_folders(${folders})
set(progress ${folders}/data/pellimor/progress)

# Every file under the game's folders, with its text.
function(folder_contents folder result)
    file(GLOB_RECURSE files LIST_DIRECTORIES false ${folder}/*)
    set(contents "")
    foreach(each IN LISTS files)
        file(READ ${each} text)
        string(APPEND contents "${each}:\n${text}\n")
    endforeach()
    set(${result} "${contents}" PARENT_SCOPE)
endfunction()

foreach(before IN ITEMS none
                        "pellimor-progress 1\nfinished = 0123456789abcdef\n"
                        "pellimor-progress 1\nfinished = not a level\n")
    file(REMOVE_RECURSE ${folders}/data/pellimor)
    if(NOT before STREQUAL none)
        string(REPLACE "\\n" "\n" text "${before}")
        file(WRITE ${progress} "${text}")
    endif()
    folder_contents(${folders} contentsBefore)
    expect(0 "^replay ended after [0-9]+ steps: screen=you-win " "" --replay ${REPLAY} --fast)
    folder_contents(${folders} contentsAfter)
    if(NOT contentsAfter STREQUAL contentsBefore)
        message(FATAL_ERROR "the replay changed the player's folders (progress before: ${before}):\n"
                            "before:\n${contentsBefore}\nafter:\n${contentsAfter}")
    endif()
endforeach()

expect(2 "^$" "^pellimor: [^\n]*world-1\\.replay: it goes on to a level \\(hash [0-9a-f]+\\) that a level played alone never reaches\n$"
       --level ${FIRST_LEVEL} --replay ${REPLAY} --fast)
