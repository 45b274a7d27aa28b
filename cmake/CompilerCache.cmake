# Compiles through ccache when it is installed. Paths under the checkout are hashed relative to
# it and the build folder's own path is left out of the hash, so a second clone of the project
# on the same machine (CI's, say), built by the same user with the same cache folder, reuses
# what this one compiled. A precompiled header is hashed by its contents, not by the macros
# and times inside it. PELCARO_CCACHE=OFF compiles directly.
option(PELCARO_CCACHE "Compile through ccache when it is installed" ON)
find_program(PELCARO_CCACHE_PROGRAM ccache)
if(PELCARO_CCACHE AND PELCARO_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_MAXSIZE=15G
        CCACHE_SLOPPINESS=pch_defines,time_macros
        ${PELCARO_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
