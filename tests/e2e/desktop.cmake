# The board on the desktop: scaling for a projector, full screen under a real window manager,
# the Debian package, and what a screen reader sees.

# Every control, font and click scaled with the window, on a 1920x1080 offscreen screen.
triviada_unit_test(test_scaling)

# F11 and Escape under Openbox on a 1920x1080 X server, checked on the screen's pixels.
add_test(NAME fullscreen_openbox
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/fullscreen_openbox.sh $<TARGET_FILE:triviada>)

# The .deb from CPack: its files and dependencies, its board started unpacked and through the
# desktop entry, the desktop entry and AppStream data validated.
add_test(NAME package_deb
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/package_deb.sh
        ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${PROJECT_SOURCE_DIR})
set_tests_properties(package_deb PROPERTIES ENVIRONMENT "CPACK=${CMAKE_CPACK_COMMAND}")

# The board through AT-SPI, from outside its process, on a private D-Bus session.
add_test(NAME atspi_board
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/atspi_board.sh $<TARGET_FILE:triviada>)

set_tests_properties(fullscreen_openbox package_deb atspi_board PROPERTIES
    LABELS desktop TIMEOUT 180)
