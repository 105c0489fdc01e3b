# What a desktop and a manual reader need beside the programs: the desktop
# entry and the AppStream metadata under the game's reverse-DNS id, and the
# manual pages, their OPTIONS made from the programs' option tables (and
# compressed, as installed manuals are).

# The docs go where Debian keeps a package's, named after the program.
set(CMAKE_INSTALL_DOCDIR share/doc/vok-tirn CACHE PATH "Documentation (share/doc/vok-tirn)")
include(GNUInstallDirs)

set(VOK_TIRN_APP_ID io.github.voktirn.VokTirn)
set(VOK_TIRN_PICTURES_URL ${VOK_TIRN_HOMEPAGE}/raw/HEAD/docs/pictures)

set(VOK_TIRN_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/desktop/${VOK_TIRN_APP_ID}.desktop)
set(VOK_TIRN_METAINFO ${CMAKE_BINARY_DIR}/desktop/${VOK_TIRN_APP_ID}.metainfo.xml)
configure_file(data/desktop-entry.in ${VOK_TIRN_DESKTOP_ENTRY} @ONLY)
configure_file(data/metainfo.xml.in ${VOK_TIRN_METAINFO} @ONLY)

set(VOK_TIRN_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(VOK_TIRN_MANUALS "")
foreach(program vok-tirn vok-tirn-headless)
  set(template ${CMAKE_SOURCE_DIR}/data/man/${program}.6.in)
  set(manual ${VOK_TIRN_MAN_DIR}/${program}.6)
  add_custom_command(OUTPUT ${manual} ${manual}.gz
    COMMAND ${CMAKE_COMMAND}
      -DOPTION_DOCS=$<TARGET_FILE:vok-tirn-option-docs> -DPROGRAM=${program}
      -DTEMPLATE=${template} -DOUTPUT=${manual}
      -DPROJECT_VERSION=${PROJECT_VERSION} -DVOK_TIRN_RELEASE_DATE=${VOK_TIRN_RELEASE_DATE}
      -DCMAKE_INSTALL_FULL_DOCDIR=${CMAKE_INSTALL_FULL_DOCDIR}
      -DCMAKE_INSTALL_FULL_BINDIR=${CMAKE_INSTALL_FULL_BINDIR}
      -P ${CMAKE_SOURCE_DIR}/cmake/fill-manual.cmake
    COMMAND gzip -9 --no-name --force --keep ${manual}
    # The changelog changes with the history, and with it the release's date.
    DEPENDS vok-tirn-option-docs ${template} ${CMAKE_SOURCE_DIR}/cmake/fill-manual.cmake ${VOK_TIRN_CHANGELOG}
    COMMENT "Writing the manual page ${program}(6)"
    VERBATIM)
  list(APPEND VOK_TIRN_MANUALS ${manual})
endforeach()
add_custom_target(vok-tirn-manuals ALL DEPENDS ${VOK_TIRN_MANUALS})
