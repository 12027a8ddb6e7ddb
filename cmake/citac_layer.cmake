# Each layer is included as "<layer>/file.h" through an include root of its own, and a target
# gets only its own root and those of the layers it links: an include from a layer above fails to
# compile. The Qt-free layers are built without Qt's code generators. Both the desktop build and
# the WebAssembly build of the page use it.
set(CITAC_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)

function(citac_layer target layer)
    set(root ${PROJECT_BINARY_DIR}/include_roots/${layer})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CITAC_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
    if(NOT layer STREQUAL qt)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endif()
endfunction()
