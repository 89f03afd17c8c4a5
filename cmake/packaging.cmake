# The Debian package: `cpack` in a Release build folder (scripts/package).
# Its version is the one the program shows (--version, the About box).
file(STRINGS ${PROJECT_SOURCE_DIR}/app/about/ProductVersion.h version_line REGEX "kProductVersion = ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" product_version "${version_line}")
if(NOT product_version MATCHES "^[0-9][0-9.]*$")
  message(FATAL_ERROR "no version number in app/about/ProductVersion.h: '${version_line}'")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintpad)
set(CPACK_PACKAGE_VERSION ${product_version})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Tintpad developers <tintpad@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for web pages and scripts with syntax colouring")
# CPack puts the summary first and indents these lines as Debian wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tintpad is a desktop editor for web pages and scripts. One main window holds
any number of documents; each colours its text as HTML, Java or Perl, and the
colours and font styles of every kind of token can be set for each language.

Files are kept byte for byte, line breaks and all; unsaved changes are kept in
a journal and offered back after a crash.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.example.org/tintpad)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The editor's font where Courier New is missing, as the program was drawn for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
include(CPack)
