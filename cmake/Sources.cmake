# Collects the sources of the given folders (relative to the project root) into OUT.
function(pelcaro_collect_sources OUT)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
            "${PROJECT_SOURCE_DIR}/${dir}/*.c"
            "${PROJECT_SOURCE_DIR}/${dir}/*.h"
            "${PROJECT_SOURCE_DIR}/${dir}/*.qrc")
        list(APPEND files ${found})
    endforeach()
    set(${OUT} ${files} PARENT_SCOPE)
endfunction()
