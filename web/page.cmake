# The browser page (web/build makes it into build/web): WebGL 2 through emscripten's own GL
# library, ImGui compiled from the library cache, the game's assets and fonts packed into one
# data file, saves kept in the browser's IndexedDB (web/page/saves.js).
set(STOMPTOWN_IMGUI_DIR "${STOMPTOWN_WEB_DEPS}/share/imgui")
if(NOT EXISTS "${STOMPTOWN_IMGUI_DIR}/imgui.cpp")
  message(FATAL_ERROR "no ImGui sources in ${STOMPTOWN_IMGUI_DIR}: rebuild the library cache with web/build")
endif()
add_library(stomptown_imgui STATIC
  ${STOMPTOWN_IMGUI_DIR}/imgui.cpp ${STOMPTOWN_IMGUI_DIR}/imgui_draw.cpp ${STOMPTOWN_IMGUI_DIR}/imgui_tables.cpp
  ${STOMPTOWN_IMGUI_DIR}/imgui_widgets.cpp ${STOMPTOWN_IMGUI_DIR}/backends/imgui_impl_opengl3.cpp
  ${CMAKE_SOURCE_DIR}/web/stb_image_write.cpp)
target_include_directories(stomptown_imgui SYSTEM PUBLIC ${STOMPTOWN_IMGUI_DIR} ${STOMPTOWN_IMGUI_DIR}/backends
  ${STOMPTOWN_WEB_DEPS}/include/stb)
# WebGL 2 is GL ES 3.0: ImGui's backend would otherwise pick ES 2 in emscripten.
target_compile_definitions(stomptown_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(stomptown_imgui PRIVATE -w)

# The page is downloaded: the game's code for size (the cached libraries stay at -O2; this comes
# after the build type's -O3 and wins).
add_compile_options(-Os)
add_link_options(-Os)
# The fonts cut down to what the canvas draws (web/font-subset writes them under their system
# paths); the full system faces where none are given.
set(STOMPTOWN_WEB_FONTS "" CACHE PATH "Folder that web/font-subset wrote the page's fonts into")

set(CMAKE_EXECUTABLE_SUFFIX ".js")
add_link_options(-sENVIRONMENT=web -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1 -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']" "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['stomptown_sdl_helpers']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/page/sdl_helpers.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page/saves.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${STOMPTOWN_WEB_FONTS}/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${STOMPTOWN_WEB_FONTS}/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
