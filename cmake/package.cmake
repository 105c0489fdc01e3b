# cpack: a Debian package of what cmake --install installs, under the install
# prefix. Its dependencies come from dpkg-shlibdeps, read off the programs
# themselves. scripts/package builds it for /usr, the programs in /usr/games.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vok-tirn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze game for two players at one keyboard")
set(CPACK_PACKAGE_DESCRIPTION [[
Both players walk the same randomly grown square maze at the same time,
each in a first-person corridor view on his half of the screen, eat its
balls and bite each other. Also holds vok-tirn-headless, which runs the
game on a virtual clock by a script.]])
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VOK_TIRN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VOK_TIRN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
