# The release's date and its changelog, from the project's git history: the
# date is that of the latest commit, and the Debian changelog lists every
# commit's subject under this version. A new commit configures the build
# again. Outside a git checkout the date is SOURCE_DATE_EPOCH's, or today's,
# and the changelog says only the version.
set(VOK_TIRN_CHANGELOG ${CMAKE_BINARY_DIR}/release/changelog)
find_package(Git QUIET)
set(history_found OFF)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path logs/HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cs%n%cD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE dates OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
  endif()
  if(status EQUAL 0)
    set(history_found ON)
    string(REPLACE "\n" ";" dates "${dates}")
    list(GET dates 0 VOK_TIRN_RELEASE_DATE)
    list(GET dates 1 release_time)
    get_filename_component(head_log ${head_log} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    if(EXISTS ${head_log})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
    endif()
  endif()
endif()
if(NOT history_found)
  string(TIMESTAMP VOK_TIRN_RELEASE_DATE "%Y-%m-%d" UTC)
  string(TIMESTAMP release_time "%a, %d %b %Y %H:%M:%S +0000" UTC)
  message(STATUS "No git history: the release is dated ${VOK_TIRN_RELEASE_DATE}")
endif()

set(VOK_TIRN_HOMEPAGE https://github.com/voktirn/vok-tirn CACHE STRING
  "The game's home page, named by the AppStream metadata and the package")
set(VOK_TIRN_PACKAGE_MAINTAINER "VOK-TIRN maintainers <maintainers@users.noreply.c-seed-4cce828b.example>"
  CACHE STRING "Who the Debian package and its changelog name as the maintainer")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
execute_process(
  COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/debian-changelog.sh vok-tirn ${PROJECT_VERSION}
    "${VOK_TIRN_PACKAGE_MAINTAINER}" "${release_time}" ${history_found}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  OUTPUT_FILE ${VOK_TIRN_CHANGELOG}.new
  COMMAND_ERROR_IS_FATAL ANY)
configure_file(${VOK_TIRN_CHANGELOG}.new ${VOK_TIRN_CHANGELOG} COPYONLY)

# The package's copyright file (machine-readable, as Debian's policy asks) and
# its changelog, compressed as installed changelogs are.
set(VOK_TIRN_COPYRIGHT ${CMAKE_BINARY_DIR}/release/copyright)
configure_file(data/copyright.in ${VOK_TIRN_COPYRIGHT} @ONLY)
add_custom_command(OUTPUT ${VOK_TIRN_CHANGELOG}.gz
  COMMAND gzip -9 --no-name --force --keep ${VOK_TIRN_CHANGELOG}
  DEPENDS ${VOK_TIRN_CHANGELOG}
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(vok-tirn-changelog ALL DEPENDS ${VOK_TIRN_CHANGELOG}.gz)
