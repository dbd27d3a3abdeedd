# The Debian package, made by CPack's DEB generator from the install rules
# (make deb). The files land under /usr; the udev rule under /lib.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ECR_PACKAGE})
set(CPACK_PACKAGE_VERSION ${ECR_VERSION})
set(CPACK_PACKAGE_VENDOR "The ECR toolkit developers")
set(CPACK_PACKAGE_CONTACT "The ECR toolkit developers <ecr-toolkit@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program an electronic cash register and collect its sales reports")
set(CPACK_PACKAGE_DESCRIPTION
"A desktop toolkit with which a shop owner or a dealer programs an electronic
cash register from the PC and collects its sales reports. Departments, PLUs,
clerks, settings, logos and the keyboard layout are edited as tables and
exchanged with the register over a serial line or its USB adapter; the
register's reports are converted into CSV files for spreadsheets.
.
The package holds the main tool EcrTillora, the transfer program Sendrix,
the report converter Convra, the logo converter Pictra, the scripting tool
ecrtool, the register simulator ecrsim, the demo data program ecrdemo and
a udev rule that gives the user at the seat access to the register's USB
adapter.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends: computed from the binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Our own maintainer scripts apply the udev rule to an adapter that is
# plugged in already. They also keep CPack from adding ldconfig calls, which
# it would for Arvodll.so although the library's folder is private.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ECR_PACKAGING_SOURCE}/postinst ${ECR_PACKAGING_SOURCE}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Installed with DESTDIR and the prefix /usr, so that the udev rule, which
# the install rules place by the prefix, lands in /lib/udev/rules.d.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${ECR_PACKAGE_PREFIX})
set(CPACK_PACKAGING_INSTALL_PREFIX ${ECR_PACKAGE_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
