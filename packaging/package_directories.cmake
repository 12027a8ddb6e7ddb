# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files before it archives them: cpack makes
# the top of the staging tree itself, with the umask's modes, and the archive takes the modes
# from disk. Every directory in a package is a plain world-readable one.
include(${CMAKE_CURRENT_LIST_DIR}/directory_mode.cmake)
file(GLOB_RECURSE directories LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(directory IN LISTS directories)
    if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}")
        file(CHMOD "${directory}" DIRECTORY_PERMISSIONS ${citac_directory_mode})
    endif()
endforeach()
