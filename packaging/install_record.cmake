# The install record: what one install put in place, written by install_directories.cmake and
# read by uninstall.cmake. A path is bytes, any but NUL, a newline and `;` included, which neither
# a line of text nor a CMake list can carry; so the record holds every path in hexadecimal and
# this code never keeps a path in a list. Its lines:
#   root <device:inode> <path>            where the files went: DESTDIR and the prefix
#   file <size> <sha256> <path>           a file the install put there, as it put it
#   directory <device:inode> <path>       a directory the install made
# A directory is known by its device and inode, so a line cannot be turned to another one.

# Its functions keep these policies wherever they are called (quoted words are never variables).
cmake_policy(VERSION 3.21)

# The lines of a record as the uninstall trusts them: nothing but these three kinds.
set(citac_record_line_kinds
    "^root [0-9]+:[0-9]+ ([0-9a-f][0-9a-f])+$"
    "^file [0-9]+ [0-9a-f]+ ([0-9a-f][0-9a-f])+$"
    "^directory [0-9]+:[0-9]+ ([0-9a-f][0-9a-f])+$")

function(citac_hex_of path out)
    string(HEX "${path}" hex)
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# The path `hex` holds, or an empty one where it holds a NUL, which no path has.
function(citac_path_of hex out)
    string(LENGTH "${hex}" length)
    set(path "")
    set(at 0)
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 2 pair)
        if(pair STREQUAL "00")
            set(${out} "" PARENT_SCOPE)
            return()
        endif()
        math(EXPR code "0x${pair}")
        string(ASCII ${code} byte)
        string(APPEND path "${byte}")
        math(EXPR at "${at} + 2")
    endwhile()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# What is at `path` itself, a link not followed: `kind` is file, link, directory, other or
# missing; `size` its size in bytes and `identity` its device:inode. CMake tells no regular file
# from a pipe or a device, and reading a pipe would never end, so stat(1) looks.
function(citac_inspect path kind size identity)
    set(locale "$ENV{LC_ALL}")
    set(ENV{LC_ALL} C)
    execute_process(COMMAND stat "--format=%f %s %d:%i" -- "${path}"
                    OUTPUT_VARIABLE status ERROR_VARIABLE problem RESULT_VARIABLE result
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(ENV{LC_ALL} "${locale}")
    set(${size} "" PARENT_SCOPE)
    set(${identity} "" PARENT_SCOPE)
    if(NOT result EQUAL 0)
        # Anything else that stops stat, such as a directory that may not be searched, is no
        # proof that the path is gone.
        if(problem MATCHES "No such file or directory|Not a directory")
            set(${kind} "missing" PARENT_SCOPE)
        else()
            set(${kind} "other" PARENT_SCOPE)
        endif()
        return()
    endif()
    string(REPLACE " " ";" fields "${status}")
    list(GET fields 0 mode)
    math(EXPR type "0x${mode} & 0xF000")
    if(type EQUAL 32768)
        set(${kind} "file" PARENT_SCOPE)
    elseif(type EQUAL 40960)
        set(${kind} "link" PARENT_SCOPE)
    elseif(type EQUAL 16384)
        set(${kind} "directory" PARENT_SCOPE)
    else()
        set(${kind} "other" PARENT_SCOPE)
    endif()
    list(GET fields 1 bytes)
    list(GET fields 2 id)
    set(${size} "${bytes}" PARENT_SCOPE)
    set(${identity} "${id}" PARENT_SCOPE)
endfunction()

# Writes `text` to `record` at once: a reader finds the old record or the new one, never a part.
function(citac_write_record record text)
    set(next "${record}.next")
    # Written anew, not through whatever a link of that name points at.
    file(REMOVE "${next}")
    file(WRITE "${next}" "${text}")
    file(RENAME "${next}" "${record}")
endfunction()
