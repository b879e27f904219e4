# The real game binary playing replay files: a recorded game plays back fast to its recorded end, one whose end
# differs from the recording's exits 1 and says so, and a file that cannot be played is refused with one line and
# status 2. Needs a display (the game opens its window before it plays). The game has folders of its own, and a
# stopped or stuck game fails within a bound. Arguments: GAME, WORK_DIR, FIXTURE.
set(damaged ${WORK_DIR}/damaged.replay)
file(WRITE ${damaged} "pellimor-replay 1\nstep 1/240\nlevel 0123456789abcdef\n10 right=1\n")
set(foreign ${WORK_DIR}/foreign.replay)
file(READ ${FIXTURE} recorded)
string(REGEX REPLACE "level [0-9a-f]+" "level 0000000000000000" recorded "${recorded}")
file(WRITE ${foreign} "${recorded}")
# The same game with another end written down: it plays to the end it really has, which differs.
set(otherEnd ${WORK_DIR}/other-end.replay)
file(READ ${FIXTURE} recorded)
string(REGEX REPLACE "\nend ([0-9]+) screen=main-game score=200 " "\nend \\1 screen=main-game score=300 " recorded "${recorded}")
file(WRITE ${otherEnd} "${recorded}")

set(PROGRAM ${GAME})
set(PROGRAM_ENVIRONMENT ALSOFT_DRIVERS=null)
set(PROGRAM_TIMEOUT 120)
include(${CMAKE_CURRENT_LIST_DIR}/../../tools/ExpectExit.cmake)
own_folders(${WORK_DIR}/replay-exit)

expect(0 "^replay ended after 4199 steps: screen=main-game score=200 coins=0 lives=3 clock=376\\.225\n$" ""
       --replay ${FIXTURE} --fast)
# (The window library may write a line of its own before the game's.)
expect(1 "^replay ended after 4199 steps: screen=main-game score=200 coins=0 lives=3 clock=376\\.225\n$"
       "(^|\n)pellimor: the recording ended with screen=main-game score=300 coins=0 lives=3 clock=376\\.225\n$"
       --replay ${otherEnd} --fast)
expect(2 "^$" "^pellimor: the replay \"[^\n]*damaged\\.replay\" is damaged: line 5: the file ends before the end line \\(the file is cut short\\)\n$"
       --replay ${damaged} --fast)
expect(2 "^$" "^pellimor: cannot play the replay \"[^\n]*foreign\\.replay\": it was recorded on another level image [^\n]*\n$"
       --replay ${foreign})
expect(2 "^$" "^pellimor: cannot open the replay \"[^\n]*no-such\\.replay\": no such file\n$" --replay ${WORK_DIR}/no-such.replay)
expect(2 "^$" "^pellimor: --fast needs --replay FILE\nusage:" --fast)
expect(2 "^$" "^pellimor: --record and --replay cannot be used together\nusage:"
       --record ${WORK_DIR}/x.replay --replay ${FIXTURE})

# Pictures of chosen steps: written as window-sized PNG files (1024 x 768 in the PNG header), one line each; a step
# past the replay's end is refused before any is drawn, a picture that cannot be written fails with status 1 (after
# the window library's own complaint).
set(shot ${WORK_DIR}/shot-10.png)
file(REMOVE ${shot})
expect(0 "^step 10: [^\n]*shot-10\\.png\n$" "" --replay ${FIXTURE} --screenshot 10:${shot})
file(READ ${shot} header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000400" OR NOT header MATCHES "00000300$")
    message(FATAL_ERROR "the picture is not a 1024 x 768 PNG: ${header}")
endif()
expect(2 "^$" "^pellimor: cannot picture step 99999: the replay ends after 4199 steps\n$"
       --replay ${FIXTURE} --screenshot 10:${WORK_DIR}/early.png --screenshot 99999:${WORK_DIR}/late.png)
if(EXISTS ${WORK_DIR}/early.png)
    message(FATAL_ERROR "a picture was drawn although a step lay past the replay's end")
endif()
expect(1 "^$" "\npellimor: cannot write the picture \"/no/such/folder/x\\.png\": No such file or directory\n$"
       --replay ${FIXTURE} --screenshot 10:/no/such/folder/x.png)
