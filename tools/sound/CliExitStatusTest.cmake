# Checks the sound tool's exit statuses, the tools' shared convention: a mistake in a recipe exits 1 and names its
# file and line, a folder that cannot be read exits 2, a wrong command line 64. Run by CTest with
# -DTOOL=<pellimor-sound> -DWORK_DIR=<scratch folder>.
set(PROGRAM ${TOOL})
include(${CMAKE_CURRENT_LIST_DIR}/../ExpectExit.cmake)

set(recipes ${WORK_DIR}/sound-cli)
file(REMOVE_RECURSE ${recipes})
file(MAKE_DIRECTORY ${recipes}/music)
file(WRITE ${recipes}/effects.txt "effect Broken\nnonsense here\n")

expect(64 "" "usage" generate ${recipes})
expect(2 "" "pellimor-sound: .*no-such-folder.*cannot be read" generate ${WORK_DIR}/no-such-folder ${recipes}/out)
expect(1 "" "pellimor-sound: effects.txt:2" generate ${recipes} ${recipes}/out)
