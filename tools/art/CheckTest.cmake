# --check must notice a picture that no longer matches its source, and pass again once it is repainted.
# Run by CTest with -DTOOL=<pellimor-art> -DROOT=<repository> -DWORK_DIR=<scratch folder>.
set(out ${WORK_DIR}/art-check)
file(REMOVE_RECURSE ${out})

execute_process(COMMAND ${TOOL} --root ${ROOT} --out ${out} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "painting into ${out} failed with ${status}")
endif()
execute_process(COMMAND ${TOOL} --root ${ROOT} --out ${out} --check RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "a freshly painted tree fails the check (${status})")
endif()

# The used block painted over the floor block: same size, different pixels.
file(COPY_FILE "${out}/Assets/Sprites/Game Items/Block/Hit.png" "${out}/Assets/Sprites/Game Items/Block/Floor.png")
execute_process(COMMAND ${TOOL} --root ${ROOT} --out ${out} --check
    RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_QUIET)
if(NOT status EQUAL 1 OR NOT report MATCHES "Block/Floor.png")
    message(FATAL_ERROR "a changed Floor.png was not reported (exit ${status}): ${report}")
endif()

file(REMOVE "${out}/Assets/Sprites/Game Items/Coin/Coins.png")
execute_process(COMMAND ${TOOL} --root ${ROOT} --out ${out} --check
    RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_QUIET)
if(NOT status EQUAL 1 OR NOT report MATCHES "Coin/Coins.png")
    message(FATAL_ERROR "a missing Coins.png was not reported (exit ${status}): ${report}")
endif()
