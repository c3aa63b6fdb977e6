# The WebAssembly build (emcmake): the libraries come from the cache that web/build fills
# (STOMPTOWN_WEB_DEPS), found by the same find_package calls as the native build.
set(STOMPTOWN_WEB_DEPS "" CACHE PATH "Folder of the libraries built for wasm (web/build makes it)")
if(NOT STOMPTOWN_WEB_DEPS OR NOT EXISTS "${STOMPTOWN_WEB_DEPS}/.complete")
  message(FATAL_ERROR "STOMPTOWN_WEB_DEPS ('${STOMPTOWN_WEB_DEPS}') is not a built library folder: run web/build")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${STOMPTOWN_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${STOMPTOWN_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${STOMPTOWN_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# clang 14 finds the coroutine types only in std::experimental (platform/core/coroutine.h) and says so
# at every coroutine; typeid(*ptr) of a smart pointer is how the code asks a component's class.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression)
# JSON parse errors are exceptions; the game reads every file with them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB)
option(STOMPTOWN_WEB_PAGE "Build the browser page (web/page.cmake) instead of the programs for Node" OFF)
if(STOMPTOWN_WEB_PAGE)
  include(web/page.cmake)
else()
  # Node: the host's files directly (assets, scenario files, saves), and the exit code of main.
  add_link_options(-sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  # The socket emulation needs these two from libc, and this emcc does not pull them in itself.
  add_link_options("-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']")
endif()

# Debian's emcc finds its JavaScript parser (acorn) only through NODE_PATH, which a plain
# `cmake --build` may not have.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The cache holds static libraries only; SDL2_mixer names its target for that.
find_package(SDL2_mixer CONFIG REQUIRED)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()
