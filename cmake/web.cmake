# The game on a web page, built with emscripten: the game, the computer
# players and the recording on the web host, into vok-tirn.js and
# vok-tirn.wasm in the page's folder, with index.html, the page's script, the
# manifest and the icon. The game's blocking waits stay as they are, through
# ASYNCIFY. VOK_TIRN_ICON_DIR names the icons the native build drew.
set(VOK_TIRN_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(VOK_TIRN_ICON_DIR "" CACHE PATH "the icons drawn by the native build (icon-SIZE.png)")

vok_library(vokweb FOLDERS platform/web)
target_link_libraries(vokweb PUBLIC vokpaced vokoverlay vokpads vokseam)
# The game state as JSON, without the screenshots beside it (zlib).
vok_library(vokstate INTERFACE FOLDERS capture)
add_executable(vok-tirn-web app/vok_tirn_web.cpp src/capture/state_json.cpp)
target_link_libraries(vok-tirn-web PRIVATE vokweb vokrecording vokcomputer vokoptions vokfiles vokstate vokrules)
target_link_options(vok-tirn-web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createVokTirn -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=FS)
set_target_properties(vok-tirn-web PROPERTIES OUTPUT_NAME vok-tirn SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${VOK_TIRN_PAGE_DIR})

set(page_files "")
foreach(file index.html vok-tirn-page.js manifest.webmanifest)
  set(source ${PROJECT_SOURCE_DIR}/src/platform/web/page/${file})
  add_custom_command(OUTPUT ${VOK_TIRN_PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${VOK_TIRN_PAGE_DIR}/${file}
    DEPENDS ${source} VERBATIM)
  list(APPEND page_files ${VOK_TIRN_PAGE_DIR}/${file})
endforeach()
if(VOK_TIRN_ICON_DIR)
  foreach(size 32 64 128 256)
    add_custom_command(OUTPUT ${VOK_TIRN_PAGE_DIR}/icon-${size}.png
      COMMAND ${CMAKE_COMMAND} -E copy ${VOK_TIRN_ICON_DIR}/icon-${size}.png ${VOK_TIRN_PAGE_DIR}/icon-${size}.png
      DEPENDS ${VOK_TIRN_ICON_DIR}/icon-${size}.png VERBATIM)
    list(APPEND page_files ${VOK_TIRN_PAGE_DIR}/icon-${size}.png)
  endforeach()
endif()
add_custom_target(vok-tirn-page ALL DEPENDS ${page_files})
