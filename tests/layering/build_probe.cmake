# Builds one layering probe: cmake -DBUILD_DIR=... -DPROBE=... -DHEADER=... -DEXPECT=compiles|missing
# -P build_probe.cmake. With "missing" the build must fail because the compiler cannot find
# HEADER, not for any other reason.
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" name "${HEADER}")
string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" pattern "${name}")

if(EXPECT STREQUAL "compiles")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${PROBE}: including ${HEADER} should compile:\n${output}")
    endif()
    message(STATUS "${PROBE}: ${HEADER} compiles")
    return()
endif()

if(result EQUAL 0)
    message(FATAL_ERROR "${PROBE}: including ${HEADER} compiled, but the layer must not see it")
endif()
# GCC: "fatal error: model/form.h: No such file or directory"; Clang: "'model/form.h' file not found".
if(NOT output MATCHES "${pattern}: No such file or directory"
   AND NOT output MATCHES "'${pattern}' file not found")
    message(FATAL_ERROR "${PROBE}: the build failed, but not for want of ${HEADER}:\n${output}")
endif()
message(STATUS "${PROBE}: ${HEADER} is out of reach, as it must be")
