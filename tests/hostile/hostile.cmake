# Question files that try to hurt: in-process on a real board, and against the built program.
# Included from tests/CMakeLists.txt.
qt_add_executable(test_hostile_files hostile/test_hostile_files.cpp)
target_link_libraries(test_hostile_files PRIVATE triviada_test_support)
target_compile_definitions(test_hostile_files PRIVATE TRIVIADA_PROGRAM="$<TARGET_FILE:triviada>")
if(TRIVIADA_SANITIZE)
    target_compile_definitions(test_hostile_files PRIVATE TRIVIADA_SANITIZED)
endif()
add_dependencies(test_hostile_files triviada)
add_test(NAME test_hostile_files COMMAND test_hostile_files)
set_tests_properties(test_hostile_files PROPERTIES
    LABELS unit
    TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_ACCESSIBILITY=0"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# The program from start to a clean exit under valgrind's memcheck, in an X server of its
# own. Not in a sanitizer build: valgrind cannot run a program built with AddressSanitizer.
find_program(TRIVIADA_VALGRIND valgrind)
if(TRIVIADA_VALGRIND AND NOT TRIVIADA_SANITIZE)
    add_test(NAME valgrind_startup
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/valgrind_startup.sh $<TARGET_FILE:triviada>)
    set_tests_properties(valgrind_startup PROPERTIES LABELS e2e TIMEOUT 300)
endif()
