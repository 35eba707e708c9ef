# What a desktop needs of the program beside its binaries, and the Debian package of the whole install.
include(GNUInstallDirs)
set(PORLU_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
# The launcher's entry, which also tells the desktop that the program opens the sign-in's return links.
install(FILES "${PORLU_PACKAGING_DIR}/porlu-market.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${PORLU_PACKAGING_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${PORLU_PACKAGING_DIR}/com.porlumarket.PorluMarket.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME porlu-market)
set(CPACK_PACKAGE_VENDOR "Porlu Market")
set(CPACK_PACKAGE_CONTACT "Porlu Market <support@porlumarket.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client of the Porlu Market marketplace")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://porlumarket.com")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Desktop client of the Porlu Market marketplace
 One program for buyers, sellers, delivery riders and administrators of the marketplace, talking to its
 server through the REST API.")
# The libraries the binaries link name their packages; what the program loads at run time by name (the
# platform and image plugins, the call's media elements, the Thai word breaker Qt opens as libthai.so.0) and
# the URL opener are listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6, libthai0, xdg-utils, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-nice")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
# After installing and removing: the desktop's handler and icon caches learn of the entry and the icons.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PORLU_PACKAGING_DIR}/debian/postinst;${PORLU_PACKAGING_DIR}/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A test of the package does not wait for xz over a debug build's libraries.
set(PORLU_PACKAGE_COMPRESSION xz CACHE STRING "Compression of the Debian package's data (xz, gzip, zstd, ...)")
set(CPACK_DEBIAN_COMPRESSION_TYPE "${PORLU_PACKAGE_COMPRESSION}")
set(CPACK_THREADS 0)
include(CPack)
