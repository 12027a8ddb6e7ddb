# Run by cpack (CPACK_POST_BUILD_SCRIPTS) on each .deb it made: the ar archive gives its members
# (debian-binary, control.tar.gz, data.tar.gz) the modes cpack's files had on disk, which the
# umask chose. They become 0644, as dpkg-deb writes them. An ar member's header is 60 bytes of
# text: name (16), time (12), owner (6), group (6), mode in octal (8), size (10), "`\n".
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    # Only a .deb is an ar archive; another generator's package is left as it is.
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    file(SIZE "${package}" total)
    set(mode_file "${package}.mode")
    file(WRITE "${mode_file}" "100644  ")
    set(offset 8)
    while(offset LESS total)
        file(READ "${package}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 size)
        string(STRIP "${size}" size)
        math(EXPR mode_offset "${offset} + 40")
        execute_process(COMMAND dd of=${package} bs=1 seek=${mode_offset} conv=notrunc status=none
                        INPUT_FILE "${mode_file}" COMMAND_ERROR_IS_FATAL ANY)
        # Members start at even offsets.
        math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
    endwhile()
    file(REMOVE "${mode_file}")
endforeach()
