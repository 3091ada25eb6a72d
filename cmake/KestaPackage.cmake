# `cmake --build build --target package` makes kesta_<version>_amd64.deb from
# the install rules: the programs and Data in lib/kesta, the links in bin,
# the manual, tutorial and samples, the icon, the desktop entry, the
# project-file type and the manual pages. Depends comes from the programs'
# shared libraries (dpkg-shlibdeps); the Qt plugins they load at run time
# are named by hand, since no library link shows them.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kesta)
# All four parts of the version (CPack would keep three).
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantorix")
set(CPACK_PACKAGE_CONTACT "KESTA developers <kesta@vantorix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Radio network planner for data collection in plants and warehouses")
set(CPACK_PACKAGE_DESCRIPTION
    "KESTA plans narrow-band radio data-collection networks in plants and warehouses. A planner loads a floor plan, sets its scale, draws the plant perimeter and the obstacles on a snap grid, places base stations and sees their coverage with the areas; keeps projects in folders; evaluates the network's performance with a queueing model; and builds a bill of materials from a product catalogue. kesta-cli computes the same figures from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins: the catalogue's SQLite driver, TIFF and WebP pictures,
# SVG pictures and icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-image-formats-plugins, libqt6svg6")
# The desktop registers the project-file type and the menu entry through
# their triggers; fonts for a machine that has none yet.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, fonts-dejavu-core")
include(CPack)
