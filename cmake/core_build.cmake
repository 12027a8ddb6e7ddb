# What a build of the core alone for another platform (the page's with Emscripten, Windows' with
# mingw-w64) sets first, after its project(): the language as the desktop build has it,
# optimised unless asked otherwise, and the warnings.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release)
endif()
add_compile_options(-Wall -Wextra)
