# cmake --install: the programs into CMAKE_INSTALL_BINDIR (bin; Debian's games
# policy asks for games), and beside them what a desktop, the icon theme, man
# and a reader look for. The desktop's files come only with the desktop game.
install(TARGETS vok-tirn-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VOK_TIRN_MAN_DIR}/vok-tirn-headless.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(TARGET vok-tirn)
  install(TARGETS vok-tirn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VOK_TIRN_MAN_DIR}/vok-tirn.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${VOK_TIRN_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VOK_TIRN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size ${VOK_TIRN_ICON_SIZES})
    install(FILES ${VOK_TIRN_ICON_DIR}/icon-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${VOK_TIRN_APP_ID}.png)
  endforeach()
endif()

install(FILES README.md ${VOK_TIRN_COPYRIGHT} ${VOK_TIRN_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
