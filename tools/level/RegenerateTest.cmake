# Builds the level image from its source into the build tree and compares it pixel for pixel with the
# committed one. Run by CTest; arguments: TOOL, SOURCE, IMAGE, WORK_DIR.
set(regenerated ${WORK_DIR}/1-1.regenerated.png)
file(REMOVE ${regenerated})

execute_process(COMMAND ${TOOL} build ${SOURCE} ${regenerated} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "building ${SOURCE} failed with status ${built}")
endif()

execute_process(COMMAND ${TOOL} compare ${IMAGE} ${regenerated} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
    message(FATAL_ERROR "the committed level image is out of date: run tools/level/generate.sh")
endif()
