# Checks the level tool's exit statuses and that a source error names its line. Run by CTest; arguments:
# TOOL, TEST_DATA, WORK_DIR.
set(out ${WORK_DIR}/cli-test.png)

set(PROGRAM ${TOOL})
include(${CMAKE_CURRENT_LIST_DIR}/../ExpectExit.cmake)

expect(0 "" "^$" build ${TEST_DATA}/tiny.level ${out})
expect(1 "" "unknown-character.level:4: unknown grid character 'x' at column 3"
    build ${TEST_DATA}/unknown-character.level ${out})
expect(2 "" "cannot read the level source" build ${TEST_DATA}/no-such-file.level ${out})
expect(0 "" "^$" compare ${out} ${out})
expect(64 "" "usage" build ${TEST_DATA}/tiny.level)

# A source the tool is given may be a pack's, from anyone: it is read only as a plain file, never through a link (so
# nothing of the file a link names is quoted), a named pipe is refused at once, and a name is shown escaped.
set(hostile ${WORK_DIR}/cli-hostile)
file(REMOVE_RECURSE ${hostile})
file(MAKE_DIRECTORY ${hostile})
file(WRITE ${hostile}/secret.txt "password S3CRET-TOKEN\n")
file(CREATE_LINK ${hostile}/secret.txt ${hostile}/link.level SYMBOLIC)
execute_process(COMMAND mkfifo ${hostile}/pipe.level RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "mkfifo failed")
endif()
string(ASCII 27 escape)
# ESC c resets a terminal; a name with '[' in it would not pass through CMake's lists whole.
file(WRITE "${hostile}/e${escape}c.level" "bogus\n")
expect(2 "" "link\\.level: cannot read the level source: a symbolic link, not a plain file\n$"
    build ${hostile}/link.level ${out})
expect(2 "" "pipe\\.level: cannot read the level source: a named pipe, not a plain file\n$"
    build ${hostile}/pipe.level ${out})
execute_process(COMMAND mkfifo ${hostile}/pipe.png)
expect(2 "" "pipe\\.png: cannot read the image: a named pipe, not a plain file\n$" compare ${out} ${hostile}/pipe.png)
expect(1 "" "/e\\\\x1bc\\.level:1: " build "${hostile}/e${escape}c.level" ${out})
