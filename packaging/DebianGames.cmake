# Run by cpack once it has installed everything into its staging folder, before it packs the folder: Debian keeps
# the programs of a package of section games in /usr/games, not /usr/bin. Both lie beside /usr/share, so the game's
# data folder beside its program (../share/pellimor) is found from there as from bin/.
set(prefix "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(CPACK_PELLIMOR_BINDIR STREQUAL "games")
    return()  # configured with -DCMAKE_INSTALL_BINDIR=games: there already
endif()
if(NOT IS_DIRECTORY "${prefix}/${CPACK_PELLIMOR_BINDIR}")
    message(FATAL_ERROR "no ${CPACK_PELLIMOR_BINDIR}/ in the staging folder ${prefix}")
endif()
file(GLOB programs "${prefix}/${CPACK_PELLIMOR_BINDIR}/*")
file(MAKE_DIRECTORY "${prefix}/games")
foreach(program IN LISTS programs)
    get_filename_component(name "${program}" NAME)
    file(RENAME "${program}" "${prefix}/games/${name}")
endforeach()
file(REMOVE_RECURSE "${prefix}/${CPACK_PELLIMOR_BINDIR}")  # empty now
