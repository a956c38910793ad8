# Installing the game like a desktop game, and its Debian package.
#
#   cmake --install build/release --prefix P
#     P/bin/ticles, P/share/ticles/{songs,sounds,fonts} (the executable finds them from where it
#     runs, see scene/SongSet.h), the menu entry, the icons in the hicolor theme, the AppStream
#     page, the manual page (ticles.6) and the copyright and changelog in P/share/doc/ticles.
#   cd build/release && cpack -G DEB
#     ticles_<version>_<arch>.deb, its dependencies found by dpkg-shlibdeps.
include(GNUInstallDirs)

# The software centre's identifier (also the desktop file's name) and the web address where
# docs/ is published: its screenshots are the AppStream page's pictures.
set(TICLES_APP_ID "io.github.ticles" CACHE STRING "AppStream identifier of the game")
set(TICLES_WEB_URL "https://ticles.github.io" CACHE STRING "The game's web address (docs/ beneath it)")
set(TICLES_MAINTAINER "Ticles developers <ticles@users.noreply.github.com>" CACHE STRING
    "Maintainer of the Debian package")
set(TICLES_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# The manual page: the options from --help, the rest from dist/ticles.6.in. Compressed, as
# manual pages are installed.
set(TICLES_MAN ${PROJECT_BINARY_DIR}/dist/ticles.6)
add_custom_command(
  OUTPUT ${TICLES_MAN}.gz
  COMMAND ${CMAKE_COMMAND} -DTICLES=$<TARGET_FILE:ticles> -DIN=${PROJECT_SOURCE_DIR}/dist/ticles.6.in
          -DOUT=${TICLES_MAN} -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS ticles ${PROJECT_SOURCE_DIR}/dist/ticles.6.in ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${TICLES_MAN}.gz)

configure_file(dist/ticles.metainfo.xml.in ${PROJECT_BINARY_DIR}/dist/${TICLES_APP_ID}.metainfo.xml @ONLY)
# The changelog of a package is compressed without a time stamp (gzip -n), so the same
# sources give the same package.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/dist/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/dist/changelog > ${PROJECT_BINARY_DIR}/dist/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/dist/changelog.gz)

# The executable: bin/ in a plain install, games/ in the Debian package (its section is games,
# and Debian keeps games there); either way ../share/ticles is its data.
install(TARGETS ticles RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT bin)
install(TARGETS ticles RUNTIME DESTINATION games COMPONENT debgames EXCLUDE_FROM_ALL)
set(data ${CMAKE_INSTALL_DATADIR}/ticles)
install(DIRECTORY ${PROJECT_BINARY_DIR}/songs ${PROJECT_BINARY_DIR}/sounds DESTINATION ${data})
# The font: a copy in a plain install, so the game keeps its text wherever it is copied to;
# the Debian package links to the fonts-dejavu-core package's file instead, as Debian wants
# (a relative link: /usr/share/ticles/fonts to /usr/share/fonts).
install(FILES ${TICLES_FONT} DESTINATION ${data}/fonts COMPONENT font)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${data}/fonts\")
file(CREATE_LINK ../../fonts/truetype/dejavu/DejaVuSans.ttf
     \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${data}/fonts/DejaVuSans.ttf\" SYMBOLIC)"
        COMPONENT fontlink EXCLUDE_FROM_ALL)
install(FILES dist/ticles.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${TICLES_APP_ID}.desktop)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_BINARY_DIR}/dist/${TICLES_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TICLES_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/copyright ${PROJECT_BINARY_DIR}/dist/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ticles)
set(CPACK_PACKAGE_VENDOR "The Ticles developers")
set(CPACK_PACKAGE_CONTACT "${TICLES_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-touch arcade game of jumping balls, to the beat")
# The long description, below the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Balls run to the right on their own through an endless level of blocks
that is built as you go, and a single touch, click or key press makes
every ball jump at once. Balls that collect particles grow and split;
spikes, spiked balls, lasers and black holes end them. The whole world
pulses to the music: six songs made for the game, or your own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TICLES_WEB_URL}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
# The data, the executable in games/, and the link to the system's font in place of the copy.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};ticles;Unspecified;/;${PROJECT_BINARY_DIR};ticles;debgames;/;${PROJECT_BINARY_DIR};ticles;fontlink;/")
include(CPack)
