# Each faulty source must stop pellimor-art with exit 1, name the file and line of the fault, and write nothing.
# Run by CTest with -DTOOL=<pellimor-art> -DROOT=<repository> -DWORK_DIR=<scratch folder>.
set(root ${WORK_DIR}/art-faults)

# name | source text (lines joined by '\n') | expected "file:line" in the report
set(cases
    "unknown colour|picture 2 1 Assets/a.png\ngrid 0 0\nkZ\nend|bad.txt:3"
    "ragged grid|picture 2 2 Assets/a.png\ngrid 0 0\nkk\nk\nend|bad.txt:4"
    "grid without end|picture 2 2 Assets/a.png\ngrid 0 0\nkk|bad.txt:3"
    "paint before picture|rect 0 0 1 1 k|bad.txt:1"
    "undefined stamp|picture 2 2 Assets/a.png\nstamp nothing 0 0|bad.txt:2"
    "letter without glyph|picture 20 9 Assets/a.png\ntext 0 0 k 1 A~|bad.txt:2"
    "unknown command|picture 2 2 Assets/a.png\nsplash 0 0|bad.txt:2"
    "include loop|include bad.txt|bad.txt:1")

foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 text)
    list(GET fields 2 where)
    string(REPLACE "\\n" "\n" text "${text}")

    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/tools/art/sources ${root}/tools/font)
    file(COPY_FILE ${ROOT}/tools/art/palette.txt ${root}/tools/art/palette.txt)
    file(COPY_FILE ${ROOT}/tools/font/glyphs.txt ${root}/tools/font/glyphs.txt)
    file(WRITE ${root}/tools/art/sources/bad.txt "${text}\n")

    execute_process(COMMAND ${TOOL} --root ${root} RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_QUIET)
    if(NOT status EQUAL 1)
        message(FATAL_ERROR "${name}: expected exit 1, got ${status}")
    endif()
    if(NOT report MATCHES "${where}")
        message(FATAL_ERROR "${name}: the report does not name ${where}: ${report}")
    endif()
    if(EXISTS ${root}/Assets)
        message(FATAL_ERROR "${name}: pictures were written despite the fault")
    endif()
endforeach()
