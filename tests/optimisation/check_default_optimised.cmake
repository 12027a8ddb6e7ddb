# Configures SOURCE_DIR afresh in WORK_DIR as scripts/run.sh does, with no build type given, and
# checks that what it would compile is optimised.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
                        -DBUILD_TESTING=OFF
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DCOMPILE_COMMANDS=${WORK_DIR}/compile_commands.json
                        -P ${CMAKE_CURRENT_LIST_DIR}/check_optimised.cmake
                RESULT_VARIABLE result)
file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "a build configured with no build type is not optimised")
endif()
