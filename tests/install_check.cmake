# Installs the build into a fresh prefix and checks that the game, its data, its desktop entry
# and its icon land where a desktop looks for them. CTest runs it:
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=bin -DDATADIR=share -P install_check.cmake
foreach(var BUILD_DIR PREFIX BINDIR DATADIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install check: ${var} is not given")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install check: cmake --install failed: ${errors}")
endif()

set(desktop "${PREFIX}/${DATADIR}/applications/stomptown.desktop")
set(icon "${PREFIX}/${DATADIR}/icons/hicolor/256x256/apps/stomptown.png")
foreach(file "${PREFIX}/${BINDIR}/stomptown" "${PREFIX}/${DATADIR}/stomptown/catalogue.json"
             "${PREFIX}/${DATADIR}/stomptown/scenes/Sandbox.json" "${desktop}" "${icon}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "install check: ${file} is not installed")
  endif()
endforeach()

# The entry starts the installed game by name and shows the installed icon.
file(STRINGS "${desktop}" lines)
foreach(want "[Desktop Entry]" "Type=Application" "Name=Stomptown" "Exec=stomptown" "Icon=stomptown")
  list(FIND lines "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "install check: ${desktop} has no line '${want}'")
  endif()
endforeach()

# A PNG of 256 by 256 pixels: the signature, then the header chunk's width and height.
file(READ "${icon}" head LIMIT 24 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a0000000d494844520000010000000100")
  message(FATAL_ERROR "install check: ${icon} is not a 256 x 256 PNG (starts ${head})")
endif()

file(REMOVE_RECURSE "${PREFIX}")
