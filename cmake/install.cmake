# Installing the game: `cmake --install BUILD --prefix DIR` puts the program in DIR/bin, its data in
# DIR/share/sparkfield, and what a desktop needs to show it (menu entry, icons, AppStream metadata, manual page) in
# the usual places under DIR/share. Kept in one file so the build's own layout can change around it.
include(GNUInstallDirs)

set(SF_APP_ID org.sparkfield.Sparkfield)
set(SF_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/sparkfield)

# The program looks for its data beside itself first (bin/../share/sparkfield), so an installed tree still works
# when it is moved or installed with another --prefix; then in the prefix it was configured for; and, when it runs
# from this build folder, in the source tree.
file(RELATIVE_PATH SF_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/sparkfield)
set_property(SOURCE src/platform/data_folder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  SF_DATA_FROM_BIN="${SF_DATA_FROM_BIN}"
  SF_INSTALLED_DATA="${CMAKE_INSTALL_FULL_DATADIR}/sparkfield"
  SF_BUILD_DIR="${CMAKE_BINARY_DIR}")
# `sparkfield` finds the game program beside itself in a build folder, and in libexec when installed. Both programs
# look for the data the same way from their own folder, so libexec must lie as deep as bin.
file(RELATIVE_PATH SF_GAME_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/sparkfield-game)
file(RELATIVE_PATH SF_DATA_FROM_LIBEXEC ${CMAKE_INSTALL_FULL_LIBEXECDIR} ${CMAKE_INSTALL_FULL_DATADIR}/sparkfield)
if(NOT SF_DATA_FROM_LIBEXEC STREQUAL SF_DATA_FROM_BIN)
  message(FATAL_ERROR "CMAKE_INSTALL_LIBEXECDIR (${CMAKE_INSTALL_LIBEXECDIR}) must be as deep under the prefix as "
                      "CMAKE_INSTALL_BINDIR (${CMAKE_INSTALL_BINDIR}): the game program finds its data from there")
endif()
set_property(SOURCE src/app/game_launcher.cpp APPEND PROPERTY COMPILE_DEFINITIONS SF_GAME_FROM_BIN="${SF_GAME_FROM_BIN}")

# The icons are drawn as text pixel grids with the rest of the art (assets/sprites/icon*.txt) and turned into PNGs
# at every hicolor size when the game is built.
add_executable(make_icons tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE sf_content PkgConfig::SDL2_IMAGE)
set(SF_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(SF_ICON_SIZES 16 24 32 48 64 128 256 512)
set(SF_ICON_FILES)
foreach(size ${SF_ICON_SIZES})
  list(APPEND SF_ICON_FILES ${SF_ICON_DIR}/${size}x${size}/apps/${SF_APP_ID}.png)
endforeach()
file(GLOB SF_ICON_SPRITES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/icon*.txt)
add_custom_command(
  OUTPUT ${SF_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:make_icons> ${CMAKE_SOURCE_DIR}/assets/sprites ${SF_ICON_DIR} ${SF_APP_ID}
  DEPENDS make_icons ${SF_ICON_SPRITES} ${CMAKE_SOURCE_DIR}/assets/sprites/palette.txt
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(desktop_icons ALL DEPENDS ${SF_ICON_FILES})

configure_file(dist/${SF_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${SF_APP_ID}.metainfo.xml @ONLY)
configure_file(dist/sparkfield.6.in ${CMAKE_BINARY_DIR}/dist/sparkfield.6 @ONLY)

install(TARGETS sparkfield RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS sparkfield-game RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR})
install(DIRECTORY levels assets DESTINATION ${SF_INSTALL_DATA_DIR}
        PATTERN "README.md" EXCLUDE)
install(FILES dist/${SF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${SF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${SF_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/dist/sparkfield.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The install as a desktop sees it: validators, icons, and the installed game run from elsewhere.
if(SF_BUILD_TESTS)
  add_test(NAME InstallIntoScratchPrefix COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-install ${CMAKE_BINARY_DIR})
  set_tests_properties(InstallIntoScratchPrefix PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 300)
endif()
