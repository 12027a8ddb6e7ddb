# Included by the install script (cmake --install, cpack): notes which directories the install
# is about to make, gives them the usual modes whatever the umask, and records them with the
# installed files for the uninstall (uninstall.cmake). CMake makes missing directories with
# mkdir(), which the umask masks; its install_manifest.txt lists the files without DESTDIR and
# no directory.

include(${CMAKE_CURRENT_LIST_DIR}/directory_mode.cmake)

# Before the first file: every destination of this install script (read from the script itself,
# so no list is kept twice) and each of its parents that does not exist yet.
function(citac_directories_before)
    file(READ "${CMAKE_CURRENT_LIST_FILE}" script)
    string(REGEX MATCHALL "file\\(INSTALL DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}/[^\"]*\"" rules
           "${script}")
    set(destinations)
    set(made)
    foreach(rule IN LISTS rules)
        string(REGEX REPLACE ".*PREFIX}/([^\"]*)\"$" "\\1" relative "${rule}")
        cmake_path(SET destination NORMALIZE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${relative}")
        list(APPEND destinations "${destination}")
        set(directory "${destination}")
        while(NOT EXISTS "${directory}")
            list(APPEND made "${directory}")
            cmake_path(GET directory PARENT_PATH directory)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES made)
    set(citac_install_destinations "${destinations}" PARENT_SCOPE)
    set(citac_directories_made "${made}" PARENT_SCOPE)
endfunction()

# After the last file: the made directories get their modes, and RECORD lists the installed
# files ("file <path>") and the made directories ("directory <path>"), with those an earlier
# install into the same place made (a reinstall makes none), all with DESTDIR.
function(citac_directories_after record)
    foreach(directory IN LISTS citac_directories_made)
        file(CHMOD "${directory}" DIRECTORY_PERMISSIONS ${citac_directory_mode})
    endforeach()
    # cpack installs into a staging tree of its own, which it removes itself: the record keeps
    # describing the user's last install.
    if("$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
        return()
    endif()
    set(directories ${citac_directories_made})
    if(EXISTS "${record}")
        file(STRINGS "${record}" earlier REGEX "^directory ")
        foreach(line IN LISTS earlier)
            string(SUBSTRING "${line}" 10 -1 directory)
            foreach(destination IN LISTS citac_install_destinations)
                cmake_path(IS_PREFIX directory "${destination}" on_the_way)
                if(on_the_way AND IS_DIRECTORY "${directory}")
                    list(APPEND directories "${directory}")
                    break()
                endif()
            endforeach()
        endforeach()
    endif()
    list(REMOVE_DUPLICATES directories)
    set(text)
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        string(APPEND text "file $ENV{DESTDIR}${file}\n")
    endforeach()
    foreach(directory IN LISTS directories)
        string(APPEND text "directory ${directory}\n")
    endforeach()
    file(WRITE "${record}" "${text}")
endfunction()
