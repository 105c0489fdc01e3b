# VOK_TIRN_DEBIAN_FLAGS builds everything with the flags Debian builds its
# packages with, as dpkg-buildflags gives them, every hardening feature on:
# fortified functions, the stack protector, read-only relocations bound at
# start. scripts/package builds so.
option(VOK_TIRN_DEBIAN_FLAGS "build with Debian's hardening flags from dpkg-buildflags" OFF)
if(VOK_TIRN_DEBIAN_FLAGS)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
