# The real game binary's command line: statuses and messages. Run without a display on purpose: every answer
# here, the refused level files included, must come before the game looks for a window. The game has folders of its
# own.
# Arguments: GAME, WORK_DIR, VERSION (the project's).
set(damaged ${WORK_DIR}/damaged-level.png)
file(WRITE ${damaged} "\x89PNG but not really")

set(PROGRAM ${GAME})
set(PROGRAM_ENVIRONMENT --unset=DISPLAY)
set(PROGRAM_TIMEOUT 60)
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/ExpectExit.cmake)
own_folders(${WORK_DIR}/command-line)

string(REPLACE "." "\\." version_pattern "${VERSION}")
expect(0 "^Pellimor ${version_pattern}\n$" "^$" --version)
expect(0 "^usage: pellimor \\[options\\]\n.*--level FILE\\.png.*--fullscreen" "^$" --help)
expect(2 "^$" "^pellimor: unknown option --speed\nusage: pellimor" --speed)
expect(2 "^$" "^pellimor: --level needs FILE\\.png\nusage:" --level)
expect(2 "^$" "^pellimor: cannot play the level \"[^\n]*no-such-level\\.png\": no such file\n$"
       --level ${WORK_DIR}/no-such-level.png)
expect(2 "^$" "^pellimor: cannot play the level \"[^\n]*damaged-level\\.png\": not an image the game can read [^\n]*\n$"
       --fullscreen --level ${damaged})
# A level that is a link is refused as such, whatever it leads to: a level may come from anyone, and the line a
# message would quote from the file a link names may be a secret of the player's.
set(secret ${WORK_DIR}/secret-netrc)
file(WRITE ${secret} "password S3CRET-TOKEN\n")
file(REMOVE ${WORK_DIR}/linked.level ${WORK_DIR}/linked.png)
file(CREATE_LINK ${secret} ${WORK_DIR}/linked.level SYMBOLIC)
file(CREATE_LINK "${CMAKE_CURRENT_LIST_DIR}/../../Assets/Sprites/Tile Maps/1-1.png" ${WORK_DIR}/linked.png SYMBOLIC)
expect(2 "^$" "^pellimor: cannot play the level \"[^\n]*linked\\.level\": [^\n]*a symbolic link, not a plain file\n$"
       --level ${WORK_DIR}/linked.level)
expect(2 "^$" "^pellimor: cannot play the level \"[^\n]*linked\\.png\": [^\n]*a symbolic link, not a plain file\n$"
       --level ${WORK_DIR}/linked.png)
# A good level gets past the command line: without a display the game then says it needs one.
expect(1 "^$" "DISPLAY is not set" --level "${CMAKE_CURRENT_LIST_DIR}/../../Assets/Sprites/Tile Maps/1-1.png")

# A recording that could not be written is refused before the game looks for a window, with one line naming the
# file and the reason, and nothing is left behind; one that can be written gets past the command line.
set(records ${WORK_DIR}/record-checks)
file(REMOVE_RECURSE ${records})
file(MAKE_DIRECTORY ${records}/a-folder)
file(WRITE ${records}/a-file "not a folder\n")
expect(2 "^$" "^pellimor: cannot record to \"[^\"\n]*/no-such-folder/game\\.replay\": the folder [^\n]*/no-such-folder does not exist\n$"
       --record ${records}/no-such-folder/game.replay)
expect(2 "^$" "^pellimor: cannot record to \"[^\"\n]*/a-file/game\\.replay\": [^\n]*/a-file is not a folder\n$"
       --record ${records}/a-file/game.replay)
expect(2 "^$" "^pellimor: cannot record to \"[^\"\n]*/a-folder\": it is a folder\n$" --record ${records}/a-folder)
expect(2 "^$" "^pellimor: cannot record to \"/dev/null\": it is not a plain file\n$" --record /dev/null)
# Permissions bind everyone but the superuser, who may write anywhere: these two only for the others.
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT user STREQUAL "0")
    file(MAKE_DIRECTORY ${records}/read-only-folder)
    execute_process(COMMAND chmod 500 ${records}/read-only-folder)
    expect(2 "^$" "^pellimor: cannot record to \"[^\"\n]*/game\\.replay\": the folder [^\n]*/read-only-folder cannot be written: Permission denied\n$"
           --record ${records}/read-only-folder/game.replay)
    execute_process(COMMAND chmod 700 ${records}/read-only-folder)
    file(WRITE ${records}/read-only.replay "kept\n")
    execute_process(COMMAND chmod 400 ${records}/read-only.replay)
    expect(2 "^$" "^pellimor: cannot record to \"[^\"\n]*/read-only\\.replay\": the file cannot be written: Permission denied\n$"
           --record ${records}/read-only.replay)
endif()
expect(1 "^$" "DISPLAY is not set" --record ${records}/game.replay)
file(GLOB left ${records}/* ${records}/.*)
list(SORT left)
set(expected ${records}/a-file ${records}/a-folder)
if(EXISTS ${records}/read-only.replay)
    list(APPEND expected ${records}/read-only-folder ${records}/read-only.replay)
endif()
list(SORT expected)
if(NOT left STREQUAL expected)
    message(FATAL_ERROR "the checks left files behind: ${left}")
endif()
