# Run by CPack on the staged files before it packs them: moves the game from
# usr/bin to usr/games, where Debian keeps games' programs. It still finds its
# data at ../share/brackenfold/data.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(EXISTS "${staged}/bin/brackenfold")
  file(MAKE_DIRECTORY "${staged}/games")
  file(RENAME "${staged}/bin/brackenfold" "${staged}/games/brackenfold")
  file(GLOB left "${staged}/bin/*")
  if(NOT left)
    file(REMOVE_RECURSE "${staged}/bin")
  endif()
endif()
