# The tests of the Qt-free core (tests/support, layout, model, citac): plain C++ on doctest, one
# executable per test file. The desktop build includes this from tests/CMakeLists.txt; a build of
# the core alone for another platform (the page's, with Emscripten; Windows', with mingw-w64)
# includes it too, after its citac_layout, citac_model and citac_form, and runs them through
# its CMAKE_CROSSCOMPILING_EMULATOR (node, wine). Such a build may set CITAC_CORE_TEST_LABELS
# (for example "windows;wine") to label them and CITAC_CORE_TEST_ARGUMENTS to give each run
# options of doctest's (for example --no-colors), and CITAC_CORE_TEST_PROPERTIES more test
# properties (for example a fixture the tests need). Afterwards CITAC_CORE_TESTS names the tests.

if(NOT COMMAND citac_add_test)
    # A build of the core alone: every test is QT_FREE, and runs through the build's emulator,
    # which add_test puts in front of an executable target.
    function(citac_add_test name)
        cmake_parse_arguments(PARSE_ARGV 1 arg "QT_FREE" "TIMEOUT" "SOURCES;LIBS;LABELS")
        if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
            message(FATAL_ERROR "citac_add_test(${name}): bad arguments ${arg_UNPARSED_ARGUMENTS}")
        endif()
        if(NOT arg_QT_FREE)
            message(FATAL_ERROR "citac_add_test(${name}): a test that needs Qt belongs in tests/qt")
        endif()
        if(NOT arg_TIMEOUT)
            set(arg_TIMEOUT 120)
        endif()
        add_executable(${name} ${arg_SOURCES})
        target_link_libraries(${name} PRIVATE ${arg_LIBS} citac_test_support citac_doctest_main)
        add_test(NAME ${name} COMMAND ${name} ${CITAC_CORE_TEST_ARGUMENTS})
        set(labels ${arg_LABELS} ${CITAC_CORE_TEST_LABELS})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "${labels}"
                                                ${CITAC_CORE_TEST_PROPERTIES})
    endfunction()
endif()

# The folders in their usual place of the build tree, whichever project includes this.
set(CITAC_CORE_TEST_DIRS support layout model citac)
foreach(dir IN LISTS CITAC_CORE_TEST_DIRS)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/${dir} ${PROJECT_BINARY_DIR}/tests/${dir})
endforeach()

# An empty value, not none: a build whose option of the same name is in the cache would
# otherwise start the list with the option's ON.
set(CITAC_CORE_TESTS "")
foreach(dir IN LISTS CITAC_CORE_TEST_DIRS)
    get_property(tests DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/${dir} PROPERTY TESTS)
    list(APPEND CITAC_CORE_TESTS ${tests})
endforeach()
# The plain runs only: another platform runs the executables itself, not under memcheck.
list(FILTER CITAC_CORE_TESTS EXCLUDE REGEX "_memcheck$")
