# Writes every sound again from the recipes into the build tree and compares each with the committed file byte
# for byte: the encoder's output depends only on the samples, so any difference is a recipe or a tool that changed
# without the files being regenerated. Run by CTest; arguments: TOOL, RECIPES, AUDIO, WORK_DIR.
set(regenerated ${WORK_DIR}/regenerated-audio)
file(REMOVE_RECURSE ${regenerated})

execute_process(COMMAND ${TOOL} generate ${RECIPES} ${regenerated} RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "generating the sounds from ${RECIPES} failed with status ${built}")
endif()

file(GLOB written RELATIVE ${regenerated} ${regenerated}/*.ogg)
file(GLOB committed RELATIVE ${AUDIO} ${AUDIO}/*.ogg)
list(SORT written)
list(SORT committed)
if(NOT written STREQUAL committed)
    message(FATAL_ERROR "the recipes make [${written}] but ${AUDIO} holds [${committed}]")
endif()
set(stale "")
foreach(name IN LISTS written)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${regenerated}/${name} ${AUDIO}/${name}
                    RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
        list(APPEND stale ${name})
    endif()
endforeach()
if(stale)
    message(FATAL_ERROR "out of date: ${stale}; run tools/sound/generate.sh and commit the files")
endif()
list(LENGTH written count)
message(STATUS "all ${count} sounds regenerate byte for byte")
