# The Debian package: `cpack -G DEB` in the build folder makes
# brimlow_VERSION_ARCH.deb with everything `cmake --install` puts under /usr.
# Its dependencies are the shared libraries the programs link (found by
# dpkg-shlibdeps) and the svn client they run.
set(CPACK_PACKAGE_NAME brimlow)
set(CPACK_PACKAGE_VENDOR "Brimlow developers")
set(CPACK_PACKAGE_CONTACT "Brimlow developers <brimlow@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop front end for the Subversion client")
set(CPACK_PACKAGE_DESCRIPTION
    "Brimlow shows the changes of a Subversion working copy in two lists, incoming
on the left and local on the right, each item with a proposed action, and applies
the selected actions in one batch. It also compares a file with its base version,
edits Subversion properties and shows the project's history. It comes with
brimlow-cli, the same back end without windows, and a German translation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION vcs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "subversion")
# Qt's own translation of its dialogs and buttons, for the German window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
