# cmake --build build --target uninstall: removes what the last install from this build put in
# place, as RECORD (written by install_directories.cmake) lists it: the files, then the directories
# that install made, deepest first, each only once it is empty. A directory that holds anything
# else stays, and so does every directory that was there before the install.
if(NOT EXISTS "${RECORD}")
    message(FATAL_ERROR "no ${RECORD}: nothing was installed from this build")
endif()
file(STRINGS "${RECORD}" files REGEX "^file ")
foreach(line IN LISTS files)
    string(SUBSTRING "${line}" 5 -1 file)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        file(REMOVE "${file}")
        message(STATUS "removed ${file}")
    endif()
endforeach()

# A parent's path begins its children's, so in descending order every child comes before it.
file(STRINGS "${RECORD}" directories REGEX "^directory ")
list(TRANSFORM directories REPLACE "^directory " "")
list(SORT directories ORDER DESCENDING)
foreach(directory IN LISTS directories)
    if(NOT IS_DIRECTORY "${directory}")
        continue()
    endif()
    file(GLOB children LIST_DIRECTORIES true "${directory}/*" "${directory}/.*")
    if(children)
        message(STATUS "kept ${directory}: it holds other files")
    else()
        file(REMOVE_RECURSE "${directory}")
        message(STATUS "removed ${directory}/")
    endif()
endforeach()
file(REMOVE "${RECORD}")
