# "cpack -G DEB" (scripts/package) turns the install rules into a Debian
# package installed below /usr. Its dependencies are read from the shared
# libraries the executables link (dpkg-shlibdeps), so they follow the Qt the
# package was built against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillon developers")
set(CPACK_PACKAGE_CONTACT "Quillon developers <feedback@quillon.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer with a Chinese interface")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillon renames many files at once: a new prefix, suffix and counter by\n\
placement rules with a live preview, or one of twelve formatting operations\n\
(letter case, Chinese characters to pinyin, a web page's title, the folder's\n\
name). A name that is taken is never overwritten. The interface is in\n\
Simplified Chinese, Traditional Chinese or English; quillon-cli runs the\n\
same renames from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillon.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese interface needs a font with the characters; the program runs
# without one, with boxes for text.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, fonts-liberation2")

include(CPack)
