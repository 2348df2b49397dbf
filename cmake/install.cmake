# Installing the game: `cmake --install BUILD --prefix DIR` puts the program in DIR/bin, the game program in
# DIR/libexec, its data in DIR/share/sparkfield (SF_LIBEXECDIR and SF_DATADIR move those two), the licence in
# DIR/share/doc/sparkfield, and what a desktop needs to show it (menu entry, icons, AppStream metadata, manual page) in
# the usual places under DIR/share. Kept in one file so the build's own layout can change around it.
include(GNUInstallDirs)

set(SF_APP_ID org.sparkfield.Sparkfield)
# The game's data folder and the game program's folder, each set on its own (a distribution may want
# -DSF_DATADIR=share/games/sparkfield -DSF_LIBEXECDIR=lib/games/sparkfield); relative paths are under the prefix.
set(SF_DATADIR ${CMAKE_INSTALL_DATADIR}/sparkfield CACHE STRING "Where the game's levels and assets are installed")
set(SF_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR} CACHE STRING "Where the game program (sparkfield-game) is installed")
foreach(dir SF_DATADIR SF_LIBEXECDIR)
  if(IS_ABSOLUTE "${${dir}}")
    set(${dir}_FULL "${${dir}}")
  else()
    set(${dir}_FULL "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()

# Each program looks for the data from its own folder first (bin/../share/sparkfield, or from libexec), so an
# installed tree still works when it is moved or installed with another --prefix; then in the folder it was
# configured for; and, when it runs from this build folder, in the source tree the build folder names.
file(RELATIVE_PATH SF_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${SF_DATADIR_FULL})
file(RELATIVE_PATH SF_DATA_FROM_LIBEXEC ${SF_LIBEXECDIR_FULL} ${SF_DATADIR_FULL})
set_property(SOURCE src/platform/data_folder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  SF_DATA_FROM_BIN="${SF_DATA_FROM_BIN}"
  SF_INSTALLED_DATA="${SF_DATADIR_FULL}")
target_compile_definitions(sparkfield PRIVATE SF_DATA_FROM_PROGRAM="${SF_DATA_FROM_BIN}")
target_compile_definitions(sparkfield-game PRIVATE SF_DATA_FROM_PROGRAM="${SF_DATA_FROM_LIBEXEC}")
file(WRITE ${CMAKE_BINARY_DIR}/sparkfield-source-tree "${CMAKE_SOURCE_DIR}\n")
# `sparkfield` finds the game program beside itself in a build folder, and in SF_LIBEXECDIR when installed.
file(RELATIVE_PATH SF_GAME_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${SF_LIBEXECDIR_FULL}/sparkfield-game)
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

# The project's public address, in this one place: the metainfo's homepage, and the base of its screenshots' URLs
# (the pictures under docs/). Until the project has one, the screenshot entries are written but commented out.
set(SF_HOMEPAGE "https://sparkfield.example.org/" CACHE STRING "The project's homepage (the metainfo's url)")
set(SF_SCREENSHOT_URL "" CACHE STRING "Where docs/ is published, e.g. https://host/sparkfield/docs (empty: none yet)")
# The date of the release PROJECT_VERSION names, for the metainfo's release entry.
set(SF_RELEASE_DATE 2027-01-04)

# The translated names and summaries (dist/names.tsv) for the menu entry and the metainfo.
file(STRINGS dist/names.tsv SF_NAME_LINES ENCODING UTF-8 REGEX "^[^#]")
set(SF_DESKTOP_TRANSLATIONS "")
set(SF_METAINFO_NAMES "")
set(SF_METAINFO_SUMMARIES "")
foreach(line ${SF_NAME_LINES})
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "dist/names.tsv: '${line}' needs four fields separated by tabs")
  endif()
  list(GET fields 0 lang)
  list(GET fields 1 name)
  list(GET fields 2 generic)
  list(GET fields 3 summary)
  if(lang STREQUAL "C")
    continue()
  endif()
  string(APPEND SF_DESKTOP_TRANSLATIONS "Name[${lang}]=${name}\nGenericName[${lang}]=${generic}\nComment[${lang}]=${summary}\n")
  string(APPEND SF_METAINFO_NAMES "  <name xml:lang=\"${lang}\">${name}</name>\n")
  string(APPEND SF_METAINFO_SUMMARIES "  <summary xml:lang=\"${lang}\">${summary}</summary>\n")
endforeach()
string(STRIP "${SF_DESKTOP_TRANSLATIONS}" SF_DESKTOP_TRANSLATIONS)
string(STRIP "${SF_METAINFO_NAMES}" SF_METAINFO_NAMES)
string(PREPEND SF_METAINFO_NAMES "  ")
string(STRIP "${SF_METAINFO_SUMMARIES}" SF_METAINFO_SUMMARIES)
string(PREPEND SF_METAINFO_SUMMARIES "  ")

set(SF_SCREENSHOT_LIST
  "level-in-play.png|Level 0 in play: a tower's power on its way to the house"
  "level-won.png|Level 0 won: the house lit"
  "level-select.png|The level select"
  "level0-21x9.png|Level 0 on a wide screen, played with the keys"
  "title-arabic.png|The title in Arabic")
set(SF_METAINFO_SCREENSHOTS "  <screenshots>\n")
set(kind " type=\"default\"")
foreach(entry ${SF_SCREENSHOT_LIST})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 caption)
  string(REGEX REPLACE "/$" "" base "${SF_SCREENSHOT_URL}")
  if(base STREQUAL "")
    set(base "https://PUBLIC-ADDRESS/docs")
  endif()
  string(APPEND SF_METAINFO_SCREENSHOTS
    "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
    "      <image type=\"source\">${base}/${file}</image>\n    </screenshot>\n")
  set(kind "")
endforeach()
string(APPEND SF_METAINFO_SCREENSHOTS "  </screenshots>")
if(SF_SCREENSHOT_URL STREQUAL "")
  string(PREPEND SF_METAINFO_SCREENSHOTS
    "  <!-- Ready for when docs/ has a public address (configure with -DSF_SCREENSHOT_URL=...):\n")
  string(APPEND SF_METAINFO_SCREENSHOTS "\n  -->")
endif()

configure_file(dist/${SF_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${SF_APP_ID}.metainfo.xml @ONLY)
configure_file(dist/${SF_APP_ID}.desktop.in ${CMAKE_BINARY_DIR}/dist/${SF_APP_ID}.desktop @ONLY)
configure_file(dist/sparkfield.6.in ${CMAKE_BINARY_DIR}/dist/sparkfield.6 @ONLY)

install(TARGETS sparkfield RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS sparkfield-game RUNTIME DESTINATION ${SF_LIBEXECDIR})
install(DIRECTORY levels assets DESTINATION ${SF_DATADIR}
        PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/dist/${SF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${SF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${SF_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/dist/sparkfield.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE README.md dist/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sparkfield)

# The install as a desktop sees it: validators, icons, and the installed game run from elsewhere.
if(SF_BUILD_TESTS)
  add_test(NAME InstallIntoScratchPrefix COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-install ${CMAKE_BINARY_DIR})
  set_tests_properties(InstallIntoScratchPrefix PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 300)
endif()
