# The sound layer: a unit test of where sounds are found and what is made of them, and the
# countdown heard for real through a PulseAudio server of the test's own.
triviada_unit_test(test_sound)

add_test(NAME countdown_sound
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/countdown_sound.sh $<TARGET_FILE:triviada>)
# Its timing is checked to 150 ms: it runs alone, not beside the heavy tests.
set_tests_properties(countdown_sound PROPERTIES TIMEOUT 120 LABELS e2e RUN_SERIAL TRUE)
