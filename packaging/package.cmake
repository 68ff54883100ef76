# The Debian package, made by CPack from the install rules: scripts/package.sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teplo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TEPLO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "numerical solution of the heat equation in a rod, for students")
set(CPACK_PACKAGE_DESCRIPTION "Teplo is a teaching program, in Russian, for a course on the equations of
mathematical physics. A student states the problem for a rod as arithmetic
expressions with free parameters, chooses the grid and the difference scheme
(explicit, implicit or weighted) and watches the temperature profile evolve on
a chart, beside the exact solution where one is known.

The command teplo-run computes an experiment file (.etp) without windows,
prints its layers as CSV, draws their plot and map and writes a lab report.")
# The libraries come from the programs themselves (dpkg-shlibdeps), with the Qt plugins their
# packages hold: the platforms xcb and offscreen and the JPEG reader in libqt6gui6, the SVG icon
# engine in libqt6svg6. No program links the one file loaded by name: Qt's Russian texts,
# qtbase_ru.qm, which the windows load from Qt's translations folder (src/windows/application.cpp).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
