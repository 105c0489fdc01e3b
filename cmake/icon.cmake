# The game's icon, drawn at build time by the game's own drawing services on
# the headless host: PNGs for the hicolor icon theme, and the window's icon
# compiled into the desktop host.
set(VOK_TIRN_ICON_SIZES 16 32 48 64 128 256)
set(VOK_TIRN_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

add_executable(vok-tirn-icons tools/make_icons.cpp)
target_link_libraries(vok-tirn-icons PRIVATE vokicon vokheadless vokcapture)

set(VOK_TIRN_ICON_PNGS "")
foreach(size ${VOK_TIRN_ICON_SIZES})
  list(APPEND VOK_TIRN_ICON_PNGS ${VOK_TIRN_ICON_DIR}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${VOK_TIRN_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VOK_TIRN_ICON_DIR}
  COMMAND vok-tirn-icons png ${VOK_TIRN_ICON_DIR} ${VOK_TIRN_ICON_SIZES}
  DEPENDS vok-tirn-icons
  COMMENT "Drawing the icon at ${VOK_TIRN_ICON_SIZES} pixels"
  VERBATIM)
add_custom_target(vok-tirn-icon-pngs ALL DEPENDS ${VOK_TIRN_ICON_PNGS})

if(TARGET vokdesktop)
  set(window_icon_source ${VOK_TIRN_ICON_DIR}/window_icon.cpp)
  add_custom_command(OUTPUT ${window_icon_source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VOK_TIRN_ICON_DIR}
    COMMAND vok-tirn-icons window ${window_icon_source}
    DEPENDS vok-tirn-icons
    COMMENT "Drawing the window's icon"
    VERBATIM)
  target_sources(vokdesktop PRIVATE ${window_icon_source})
endif()
