# Installing the board and building its Debian package (cpack -G DEB).
#
# What goes where, under the prefix:
#   bin/triviada                   the board
#   bin/triviada-start             the desktop entry's command: the board in ~/triviada
#   libexec/triviada/triviada-picture
#                                  the picture child, which decodes the questions' pictures
#   share/applications/            the desktop entry, named after the AppStream id
#   share/metainfo/                the AppStream description
#   share/icons/hicolor/           the icon, 16x16 to 512x512 and scalable
#   share/man/man1/, share/man/ru/man1/
#                                  the manual pages of both commands, English and Russian
#   share/doc/triviada/            the licence (Debian's copyright file) and the changelog
#   share/triviada/examples/       the example questions: tur (UTF-8, LF), copied to
#                                  ~/triviada at first start, and tur-windows-1251 (CR LF);
#                                  pictures/, a game whose questions show road signs
#   share/triviada/sounds/         tik.wav and gong.wav, where the sound lookup finds them
#
# The program looks for its sounds in CMAKE_INSTALL_PREFIX/share/triviada (TRIVIADA_DATA_DIR)
# and then in every XDG data folder. The package installs under /usr, so a tree that makes
# the package is configured with CMAKE_INSTALL_PREFIX=/usr: its program then looks in
# /usr/share/triviada, where the package puts the sounds.

include(GNUInstallDirs)

set(TRIVIADA_APP_ID "io.github.triviada.Triviada")
set(TRIVIADA_MAINTAINER "Triviada maintainers <triviada@example.org>"
    CACHE STRING "Maintainer named in the Debian package")
set(TRIVIADA_PACKAGE_PREFIX "/usr")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL TRIVIADA_PACKAGE_PREFIX)
    message(STATUS "A .deb made from this tree installs under ${TRIVIADA_PACKAGE_PREFIX} but "
        "its program looks for its data in ${CMAKE_INSTALL_PREFIX}/share/triviada; configure "
        "with -DCMAKE_INSTALL_PREFIX=${TRIVIADA_PACKAGE_PREFIX} to make a package.")
endif()

# The Qt libraries live in the system's library folder: the installed program needs no
# run-time search path (qt_standard_project_setup() would give it $ORIGIN/../lib).
set_property(TARGET triviada triviada-picture PROPERTY INSTALL_RPATH "")
# Debian's hardening: every symbol bound at start, so the relocations can be read-only.
target_link_options(triviada PRIVATE "LINKER:-z,relro,-z,now")
target_link_options(triviada-picture PRIVATE "LINKER:-z,relro,-z,now")
install(TARGETS triviada RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS triviada-picture RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/triviada)
# A stripped install (CPack's CPACK_STRIP_FILES) also drops the compilers' .comment notes,
# as Debian's own strip step does.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/triviada\"
            COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/triviada/triviada-picture\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/triviada-start DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/triviada.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    RENAME ${TRIVIADA_APP_ID}.desktop)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${TRIVIADA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at every size assets/render.sh draws; the 32 px one is also the window icon.
foreach(size 16 24 32 48 64 128 256 512)
    if(size EQUAL 32)
        set(png ${PROJECT_SOURCE_DIR}/assets/icon.png)
    else()
        set(png ${PROJECT_SOURCE_DIR}/assets/icons/icon-${size}.png)
    endif()
    install(FILES ${png}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME triviada.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME triviada.svg)

install(FILES ${PROJECT_SOURCE_DIR}/examples/tur ${PROJECT_SOURCE_DIR}/examples/tur-windows-1251
    DESTINATION ${CMAKE_INSTALL_DATADIR}/triviada/examples)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/pictures
    DESTINATION ${CMAKE_INSTALL_DATADIR}/triviada/examples)
install(FILES ${PROJECT_SOURCE_DIR}/examples/tik.wav ${PROJECT_SOURCE_DIR}/examples/gong.wav
    DESTINATION ${CMAKE_INSTALL_DATADIR}/triviada/sounds)

include(${CMAKE_CURRENT_LIST_DIR}/documents.cmake)

# The Debian package.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "triviada")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Triviada contributors")
set(CPACK_PACKAGE_CONTACT "${TRIVIADA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz board on traffic rules for two teams")
set(CPACK_PACKAGING_INSTALL_PREFIX "${TRIVIADA_PACKAGE_PREFIX}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TRIVIADA_MAINTAINER}")
# An educational quiz: its programs sit in /usr/bin, their manual pages in section 1.
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The control file's long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ТРИВИАДА is a quiz board for a classroom or a hall, shown on a projector.
Two teams answer questions on traffic rules: the host opens a numbered
question, a countdown ticks each second and ends in a gong, then the host
shows the answer and credits a team. The questions are read from the file
named tur; the menu entry starts the board in ~/triviada, which holds the
example questions after the first start.")
# The Qt libraries come from dpkg-shlibdeps; libpulse0 is named, as the board opens it when
# its sound starts rather than linking it. Beside them the board needs the
# fonts that stand in for Arial and Arial Black, Symbola for the symbols that show control
# characters in a text (U+2400 to U+2421), and the Qt plugins it loads at run time: the window
# system plugins (the X11 one ships in libqt6gui6, the rest in qt6-qpa-plugins, the Wayland
# one in qt6-wayland) and the image format plugins that read WebP, GIF and TIFF question pictures
# (qt6-image-formats-plugins). A sound server is recommended: PipeWire's PulseAudio server, or
# PulseAudio itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libpulse0, fonts-liberation2, fonts-roboto-unhinted, fonts-symbola, qt6-qpa-plugins, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio, qt6-wayland")

include(CPack)
