# The web build (scripts/web configures it with emcmake): the game as sparkfield.js, sparkfield.wasm and
# sparkfield.data for a browser page. The engine layer's web/ backend stands in for sdl/ and headless/; Debian's
# emscripten has no SDL, fribidi or fontconfig for WebAssembly, and needs none here (the browser draws the text).
# Included from CMakeLists.txt instead of the desktop build, which it leaves as it is.

# nlohmann-json and fmt are header-only (fmt with FMT_HEADER_ONLY); the system's include folder as a whole would
# bring the host's C library headers, so only these two are linked in.
set(SF_WEB_INCLUDE ${CMAKE_BINARY_DIR}/system-include)
file(MAKE_DIRECTORY ${SF_WEB_INCLUDE})
foreach(lib fmt nlohmann)
  if(NOT EXISTS ${SF_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${SF_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()

# The folders' own sources; the platform's sdl/ and headless/ backends and the desktop's command line stay out.
set(SF_WEB_SOURCES)
foreach(dir platform store audio presentation board enemies placement flow content solver platform/web)
  file(GLOB sources CONFIGURE_DEPENDS src/${dir}/*.cpp)
  list(APPEND SF_WEB_SOURCES ${sources})
endforeach()
foreach(file game_start options command_line_table demo_scene gallery_scene web_main)
  list(APPEND SF_WEB_SOURCES src/app/${file}.cpp)
endforeach()

set(SF_WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
add_executable(sparkfield ${SF_WEB_SOURCES})
target_include_directories(sparkfield PRIVATE src)
target_include_directories(sparkfield SYSTEM PRIVATE ${SF_WEB_INCLUDE})
target_compile_definitions(sparkfield PRIVATE
  SF_VERSION="${PROJECT_VERSION}"
  # Where the packed data sits in the page's file system (--preload-file below), as an installed game's would.
  SF_INSTALLED_DATA="/sparkfield"
  FMT_HEADER_ONLY)
# The save-file reader and the content parsers report bad input by exceptions, so they must be caught.
# The toolchain's libc++ has only <experimental/coroutine> and says so at every coroutine.
target_compile_options(sparkfield PRIVATE -Wall -Wextra -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(sparkfield PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -lidbfs.js
  --js-library ${SF_WEB_DIR}/web_library.js
  --pre-js ${SF_WEB_DIR}/web_pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/sparkfield/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/levels@/sparkfield/levels"
  "SHELL:--exclude-file *.md")
set_property(TARGET sparkfield APPEND PROPERTY LINK_DEPENDS ${SF_WEB_DIR}/web_library.js ${SF_WEB_DIR}/web_pre.js)
