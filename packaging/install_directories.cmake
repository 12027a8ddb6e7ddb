# Included by the install script (cmake --install, cpack): notes which directories the install
# is about to make, gives them the usual modes whatever the umask, and records them with the
# installed files for the uninstall (install_record.cmake says how). CMake makes missing
# directories with mkdir(), which the umask masks; its install_manifest.txt lists the files
# without DESTDIR and no directory.

cmake_policy(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/directory_mode.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_record.cmake)

# The names below the prefix are this project's own, plain ones; the prefix and DESTDIR are the
# user's and may hold any byte.
set(citac_plain_name "^[A-Za-z0-9._+/-]+$")

function(citac_install_root out)
    cmake_path(SET root NORMALIZE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    string(REGEX REPLACE "(.)/$" "\\1" root "${root}")
    set(${out} "${root}" PARENT_SCOPE)
endfunction()

# Before the first file: every destination of this install script below the prefix (read from
# the script itself, so no list is kept twice) and, in hexadecimal, each directory on the way to
# them that does not exist yet.
function(citac_directories_before)
    file(READ "${CMAKE_CURRENT_LIST_FILE}" script)
    string(REGEX MATCHALL "file\\(INSTALL DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}/[^\"]*\"" rules
           "${script}")
    citac_install_root(root)
    set(destinations)
    set(made)
    foreach(rule IN LISTS rules)
        string(REGEX REPLACE ".*PREFIX}/([^\"]*)\"$" "\\1" relative "${rule}")
        if(NOT relative MATCHES "${citac_plain_name}")
            message(FATAL_ERROR "cannot record the destination \"${relative}\" for the uninstall")
        endif()
        list(APPEND destinations "${relative}")
        set(directory "${root}/${relative}")
        while(NOT EXISTS "${directory}" AND NOT IS_SYMLINK "${directory}")
            citac_hex_of("${directory}" hex)
            list(APPEND made "${hex}")
            cmake_path(GET directory PARENT_PATH directory)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES made)
    set(citac_install_destinations "${destinations}" PARENT_SCOPE)
    set(citac_directories_made "${made}" PARENT_SCOPE)
endfunction()

# The names of the installed files below the prefix. CMake's list of them joins whole paths with
# `;`, which a prefix may hold too; every path begins with the prefix, and no name below it has
# a `;`, so each `;` followed by the prefix is a boundary.
function(citac_installed_names out)
    set(prefix "${CMAKE_INSTALL_PREFIX}/")
    string(REGEX REPLACE "(.)//$" "\\1/" prefix "${prefix}")
    set(joined "${CMAKE_INSTALL_MANIFEST_FILES}")
    string(LENGTH "${prefix}" length)
    string(SUBSTRING "${joined}" 0 ${length} first)
    if(NOT first STREQUAL prefix)
        message(FATAL_ERROR "cannot record the installed files for the uninstall: "
                            "\"${joined}\" does not begin with the prefix")
    endif()
    string(SUBSTRING "${joined}" ${length} -1 rest)
    string(REPLACE ";${prefix}" ";" names "${rest}")
    foreach(name IN LISTS names)
        if(NOT name MATCHES "${citac_plain_name}")
            message(FATAL_ERROR "cannot record the installed file \"${name}\" for the uninstall")
        endif()
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

# After the last file: the made directories get their modes, and RECORD lists the install's root,
# its files, the directories it made and those an earlier install into the same place made (a
# reinstall makes none), all with DESTDIR.
function(citac_directories_after record)
    foreach(hex IN LISTS citac_directories_made)
        citac_path_of("${hex}" directory)
        file(CHMOD "${directory}" DIRECTORY_PERMISSIONS ${citac_directory_mode})
    endforeach()
    # cpack installs into a staging tree of its own, which it removes itself: the record keeps
    # describing the user's last install.
    if("$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
        return()
    endif()
    citac_install_root(root)
    citac_hex_of("${root}" root_hex)
    citac_inspect("${root}" kind size root_identity)
    set(text "root ${root_identity} ${root_hex}\n")

    citac_installed_names(names)
    foreach(name IN LISTS names)
        set(file "${root}/${name}")
        citac_inspect("${file}" kind size identity)
        if(NOT kind STREQUAL "file")
            message(FATAL_ERROR "cannot record \"${file}\" for the uninstall: it is no plain file")
        endif()
        file(SHA256 "${file}" hash)
        citac_hex_of("${file}" hex)
        string(APPEND text "file ${size} ${hash} ${hex}\n")
    endforeach()

    set(directories ${citac_directories_made})
    set(earlier_lines)
    if(EXISTS "${record}")
        file(STRINGS "${record}" earlier_lines)
    endif()
    foreach(line IN LISTS earlier_lines)
        if(line MATCHES "^root [0-9:]+ (.*)$" AND NOT CMAKE_MATCH_1 STREQUAL root_hex)
            citac_path_of("${CMAKE_MATCH_1}" earlier_root)
            message(WARNING "The record of the install into \"${earlier_root}\" is replaced by "
                            "this one's: what is left of that install stays there.")
        endif()
        # A directory an earlier install made here, still the same one, is still the install's.
        if(NOT line MATCHES "^directory ([0-9]+:[0-9]+) ([0-9a-f]+)$")
            continue()
        endif()
        set(earlier_identity "${CMAKE_MATCH_1}")
        set(hex "${CMAKE_MATCH_2}")
        citac_path_of("${hex}" directory)
        citac_inspect("${directory}" kind size identity)
        if(NOT kind STREQUAL "directory" OR NOT identity STREQUAL earlier_identity)
            continue()
        endif()
        foreach(destination IN LISTS citac_install_destinations)
            cmake_path(IS_PREFIX directory "${root}/${destination}" on_the_way)
            if(on_the_way)
                list(APPEND directories "${hex}")
                break()
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES directories)
    foreach(hex IN LISTS directories)
        citac_path_of("${hex}" directory)
        citac_inspect("${directory}" kind size identity)
        string(APPEND text "directory ${identity} ${hex}\n")
    endforeach()
    citac_write_record("${record}" "${text}")
endfunction()
