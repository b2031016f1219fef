# Installing the board and building its Debian package (cpack -G DEB).
#
# What goes where, under the prefix:
#   bin/triviada                   the board
#   bin/triviada-start             the desktop entry's command: the board in ~/triviada
#   share/applications/            the desktop entry, named after the AppStream id
#   share/metainfo/                the AppStream description
#   share/icons/hicolor/           the icon, 32x32 and scalable
#   share/triviada/examples/tur    the example questions, copied to ~/triviada at first start
#   share/triviada/sounds/         tik.wav and gong.wav, where the sound lookup finds them
#
# The program looks for its sounds in CMAKE_INSTALL_PREFIX/share/triviada (TRIVIADA_DATA_DIR)
# and then in every XDG data folder, so the package's /usr/share/triviada/sounds is found
# whatever prefix the build was configured with.

include(GNUInstallDirs)

set(TRIVIADA_APP_ID "io.github.triviada.Triviada")
set(TRIVIADA_MAINTAINER "Triviada maintainers <triviada@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

# The Qt libraries live in the system's library folder: the installed program needs no
# run-time search path (qt_standard_project_setup() would give it $ORIGIN/../lib).
set_property(TARGET triviada PROPERTY INSTALL_RPATH "")
install(TARGETS triviada RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/triviada-start DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/triviada.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    RENAME ${TRIVIADA_APP_ID}.desktop)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TRIVIADA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME triviada.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME triviada.svg)

install(FILES ${PROJECT_SOURCE_DIR}/examples/tur
    DESTINATION ${CMAKE_INSTALL_DATADIR}/triviada/examples)
install(FILES ${PROJECT_SOURCE_DIR}/examples/tik.wav ${PROJECT_SOURCE_DIR}/examples/gong.wav
    DESTINATION ${CMAKE_INSTALL_DATADIR}/triviada/sounds)

# The Debian package.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "triviada")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Triviada maintainers")
set(CPACK_PACKAGE_CONTACT "${TRIVIADA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz board on traffic rules for two teams")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TRIVIADA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The control file's long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ТРИВИАДА is a quiz board for a classroom or a hall, shown on a projector.
Two teams answer questions on traffic rules: the host opens a numbered
question, a countdown ticks each second and ends in a gong, then the host
shows the answer and credits a team. The questions are read from the file
named tur; the menu entry starts the board in ~/triviada, which holds the
example questions after the first start.")
# The Qt libraries come from dpkg-shlibdeps. Beside them the board needs the fonts that stand
# in for Arial and Arial Black, and the Qt plugins it loads at run time: the window system
# plugins (the X11 one ships in libqt6gui6, the rest in qt6-qpa-plugins) and the multimedia
# backends, which ship in libqt6multimedia6 itself and so come with dpkg-shlibdeps's list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-roboto-unhinted, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio")

include(CPack)
