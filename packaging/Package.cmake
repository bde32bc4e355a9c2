# The Debian package, built by scripts/package: cpack -G DEB on a Release build
# configured with the distribution's hardening flags.
set(LABMATCH_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/labmatch)
set(LABMATCH_DEBIAN_REVISION 1)

# The Debian changelog, dated by the release and compressed reproducibly.
execute_process(COMMAND date --utc --rfc-email --date "${LABMATCH_RELEASE_DATE} 12:00 UTC"
    OUTPUT_VARIABLE LABMATCH_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(SUBSTRING ${LABMATCH_RELEASE_DATE} 0 4 LABMATCH_COPYRIGHT_YEAR)
configure_file(debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9n --stdout ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian
    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
configure_file(debian/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz
    DESTINATION ${LABMATCH_DOC_DIR})
install(FILES debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME labmatch)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME labmatch)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's revision: the program is packaged apart from its sources.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LABMATCH_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR "The Labmatch developers")
set(CPACK_PACKAGE_CONTACT ${LABMATCH_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LABMATCH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LABMATCH_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt SQL's drivers are plugins, which no library links: the standards' SQLite
# file needs its own; a lab's PostgreSQL server, the other.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two colour measurements against a tolerance")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Labmatch compares two colours measured with a colour-measuring instrument:
a reference and a sample, each a CxF document (CxF3, CxF 1.0) or a CGATS.17
table. It reads their CIELAB values or computes them from the measured spectra,
paints each in its colour and shows the colour difference (CMC, CIEDE2000,
CIE94 or CIE76) with its lightness, chroma and hue parts against a tolerance.
.
A chart of many patches is compared patch by patch, with a pass or fail
verdict, and the comparison can be written as a PDF/A report. The command
line compares, lists and reports too, printing text, JSON, CSV or CGATS.")
include(CPack)
