# Makes a manual page from its template, at build time: the program's OPTIONS
# entries come from its option table and its KEYS table from the players'
# command table, through the option documentation tool;
# the other @NAME@ words are the variables given.
#   cmake -DOPTION_DOCS=TOOL -DPROGRAM=NAME -DTEMPLATE=IN -DOUTPUT=OUT
#         -DPROJECT_VERSION=... -DVOK_TIRN_RELEASE_DATE=... -DCMAKE_INSTALL_FULL_DOCDIR=...
#         -DCMAKE_INSTALL_FULL_BINDIR=...
#         -P fill-manual.cmake
execute_process(COMMAND ${OPTION_DOCS} roff ${PROGRAM}
  OUTPUT_VARIABLE OPTIONS OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OPTION_DOCS} roff ${PROGRAM} failed: ${status}")
endif()
execute_process(COMMAND ${OPTION_DOCS} keys roff
  OUTPUT_VARIABLE KEYS OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OPTION_DOCS} keys roff failed: ${status}")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
