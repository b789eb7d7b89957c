# The Debian package of the command-line tool (CPack's DEB generator),
# made by scripts/package from the "package" preset.
#
# The tool finds the add-in beside its own executable, following the
# symbolic link it was started through: both live in lib/quorvex, and
# bin/quorvex is a relative link to the tool.

set(QUORVEX_PRIVATE_DIR lib/quorvex)
install(TARGETS quorvex RUNTIME DESTINATION ${QUORVEX_PRIVATE_DIR})
install(TARGETS quorvex_xll LIBRARY DESTINATION ${QUORVEX_PRIVATE_DIR})

set(QUORVEX_TOOL_LINK ${PROJECT_BINARY_DIR}/package/quorvex)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
file(CREATE_LINK ../${QUORVEX_PRIVATE_DIR}/quorvex ${QUORVEX_TOOL_LINK} SYMBOLIC)
install(FILES ${QUORVEX_TOOL_LINK} DESTINATION bin)

# The manual page, compressed as Debian keeps them (no name or time stamp
# in the gzip header).
find_program(QUORVEX_GZIP gzip)
if(QUORVEX_GZIP)
  set(QUORVEX_MAN_PAGE ${PROJECT_BINARY_DIR}/package/quorvex.1.gz)
  add_custom_command(
    OUTPUT ${QUORVEX_MAN_PAGE}
    COMMAND ${QUORVEX_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/docs/quorvex.1 > ${QUORVEX_MAN_PAGE}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/quorvex.1
    COMMENT "Compressing the manual page")
  add_custom_target(quorvex_man_page ALL DEPENDS ${QUORVEX_MAN_PAGE})
  install(FILES ${QUORVEX_MAN_PAGE} DESTINATION share/man/man1)
endif()

# The Python module, where Debian's python3 finds it.
if(TARGET quorvex_python)
  set(QUORVEX_PYTHON_INSTALL_DIR lib/python3/dist-packages/quorvex)
  install(TARGETS quorvex_python LIBRARY DESTINATION ${QUORVEX_PYTHON_INSTALL_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/python/quorvex/__init__.py DESTINATION ${QUORVEX_PYTHON_INSTALL_DIR})
  # The interpreter the module was built for (python3 3.11) and a numpy
  # whose C interface it was compiled against.
  math(EXPR QUORVEX_PYTHON_NEXT_MINOR "${Python3_VERSION_MINOR} + 1")
  set(QUORVEX_PYTHON_DEPENDS
      ", python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${QUORVEX_PYTHON_NEXT_MINOR}), python3-numpy (>= 1:${Python3_NumPy_VERSION}), python3-numpy-abi9")
endif()

# The copyright file every Debian package carries, in Debian's
# machine-readable form: the licence of LICENSE from its first paragraph
# after the title and the copyright line, each line indented by one space
# and an empty one written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE QUORVEX_LICENSE_TEXT)
string(FIND "${QUORVEX_LICENSE_TEXT}" "Permission is hereby granted" QUORVEX_LICENSE_START)
string(SUBSTRING "${QUORVEX_LICENSE_TEXT}" ${QUORVEX_LICENSE_START} -1 QUORVEX_LICENSE_TEXT)
string(STRIP "${QUORVEX_LICENSE_TEXT}" QUORVEX_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" QUORVEX_LICENSE_TEXT "${QUORVEX_LICENSE_TEXT}")
string(REPLACE "\n" "\n " QUORVEX_LICENSE_TEXT "${QUORVEX_LICENSE_TEXT}")
set(QUORVEX_COPYRIGHT_FILE ${PROJECT_BINARY_DIR}/package/copyright)
file(WRITE ${QUORVEX_COPYRIGHT_FILE}
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: quorvex

Files: *
Copyright: The Quorvex authors
License: MIT

Files: third_party/core-math/binary64/*
Copyright: 2022 INRIA and CERN
 2022-2025 Alexei Sibidanov
 2022-2025 CERN and Inria
License: MIT
Comment: CORE-MATH's correctly rounded exp, log and pow, compiled into the
 tool, the add-in and the Python module (third_party/core-math/PROVENANCE.md).

License: MIT
 ${QUORVEX_LICENSE_TEXT}
")
install(FILES ${QUORVEX_COPYRIGHT_FILE} DESTINATION share/doc/quorvex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvex")
set(CPACK_PACKAGE_CONTACT "Quorvex developers <quorvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Quorvex Equation of State: the Excel add-in's functions on the command line")
set(CPACK_PACKAGE_DESCRIPTION
    "The quorvex tool loads the native build of the Quorvex add-in as Excel would and evaluates its nineteen thermodynamic-property worksheet functions, in eight unit systems, prints property tables and writes the function reference.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The dependencies are those of the binaries, as dpkg-shlibdeps finds them
# (the C and C++ runtime, PLplot, libxlsxwriter), and what PLplot loads at
# run time for the charts: its cairo drivers (pngcairo, svgcairo) and a font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Python module adds the interpreter and numpy it was built for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "plplot-driver-cairo, fonts-dejavu-core${QUORVEX_PYTHON_DEPENDS}")
include(CPack)
