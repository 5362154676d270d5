# The Debian package ("cpack -G DEB" in the build folder): the programs and
# their helpers in one program folder, which the operators' group may write,
# because the programs keep their INI file, daily logs and list copies beside
# their executables; /usr/bin links to the two programs (each program finds
# its folder through the link, by its resolved executable path); the desktop
# entry, the icon, the manual pages, the database schemas, and the nightly
# check (a systemd timer, off until enabled).
# Packaging builds nothing: it takes the programs of the build folder as they
# are (so the package test never rebuilds a build folder whose tests run).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(KC_PACKAGE_FILES ${PROJECT_SOURCE_DIR}/packaging)
set(KC_PACKAGE_BUILD ${CMAKE_BINARY_DIR}/package)

# The decoder and the unpacker link are installed by their own folders (src/tools).
install(TARGETS kcentral kcentral-cli RUNTIME DESTINATION ${KC_PROGRAM_DIR})

# Links made here and installed as links.
file(MAKE_DIRECTORY ${KC_PACKAGE_BUILD}/bin)
foreach(program kcentral kcentral-cli)
  file(CREATE_LINK ${KC_PROGRAM_DIR}/${program} ${KC_PACKAGE_BUILD}/bin/${program} SYMBOLIC)
  install(FILES ${KC_PACKAGE_BUILD}/bin/${program} DESTINATION /usr/bin)
endforeach()

install(FILES ${KC_PACKAGE_FILES}/kcentral.desktop DESTINATION /usr/share/applications)
install(FILES ${KC_PACKAGE_FILES}/kcentral.svg DESTINATION /usr/share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/db/schema.sql ${PROJECT_SOURCE_DIR}/db/pharmacy-firebird.sql
        DESTINATION /usr/share/kcentral)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION /usr/share/doc/kcentral)

# Manual pages, compressed as Debian keeps them.
foreach(page kcentral.1 kcentral-cli.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KC_PACKAGE_FILES}/${page})
  file(ARCHIVE_CREATE OUTPUT ${KC_PACKAGE_BUILD}/${page}.gz PATHS ${KC_PACKAGE_FILES}/${page}
       FORMAT raw COMPRESSION GZip)
  install(FILES ${KC_PACKAGE_BUILD}/${page}.gz DESTINATION /usr/share/man/man1)
endforeach()

install(FILES ${KC_PACKAGE_FILES}/kcentral-check.service ${KC_PACKAGE_FILES}/kcentral-check.timer
        DESTINATION /lib/systemd/system)
install(PROGRAMS ${KC_PACKAGE_FILES}/kcentral-check DESTINATION /usr/lib/kcentral)
install(FILES ${KC_PACKAGE_FILES}/kcentral-check.default DESTINATION /etc/default RENAME kcentral-check)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kcentral)
set(CPACK_PACKAGE_VENDOR "kcentral")
set(CPACK_PACKAGE_CONTACT "kcentral maintainers <root@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "NZOK updates for the central office of a pharmacy chain")
set(CPACK_PACKAGE_DESCRIPTION
    "Takes the lists NZOK publishes, refuses what is not newer than the central database and turns every change into SQL change requests for the pharmacies and the central tables; keeps the NZOK history and sends paired SQL scripts. Window program kcentral, console program kcentral-cli, and a nightly check of the update server (systemd timer kcentral-check.timer, off until enabled).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt 6, zlib) come from dpkg-shlibdeps; what
# they load or run at run time is named here: the Qt MySQL driver, 7-Zip, a
# font, and what the maintainer scripts use.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, 7zip, fonts-dejavu-core, adduser, acl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${KC_PACKAGE_FILES}/postinst ${KC_PACKAGE_FILES}/prerm ${KC_PACKAGE_FILES}/postrm ${KC_PACKAGE_FILES}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
