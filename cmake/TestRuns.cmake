# How CTest runs a test program: as one process for all its tests, except the tests that
# tests/durations.txt names (the long ones), which each get a process of their own so that
# CTest can spread them over its workers and start them first.
#
# Starting a test process costs more than most tests do: under AddressSanitizer every process
# maps its shadow memory, relocates a hundred libraries and scans its heap for leaks at exit.
# One process for a program's quick tests keeps that cost to once a program; leak detection
# still covers every test, and a failure names the tests that failed in the program's output.
#
# The tests are listed when CTest starts, from the program itself, and listed again only when
# the program or the list of long tests changes.

set(PELCARO_TEST_RUNS_WRITER "${CMAKE_CURRENT_LIST_DIR}/WriteTestRuns.cmake")

# pelcaro_add_test_runs(TARGET DURATIONS_FILE TIMEOUT [PROPERTY VALUE ...]): the CTest tests of
# the GoogleTest program TARGET, each with the test properties given.
function(pelcaro_add_test_runs target durations timeout)
    set(runs_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_runs.cmake")
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
    # Each property value goes through as one bracketed argument, so a value may hold spaces.
    set(properties)
    foreach(item IN LISTS ARGN)
        string(APPEND properties " [==[${item}]==]")
    endforeach()
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(RUNS_FILE [==[${runs_file}]==])
set(DURATIONS_FILE [==[${durations}]==])
if(NOT EXISTS \"\${PROGRAM}\")
    add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
else()
    if(NOT EXISTS \"\${RUNS_FILE}\" OR \"\${PROGRAM}\" IS_NEWER_THAN \"\${RUNS_FILE}\"
       OR \"\${DURATIONS_FILE}\" IS_NEWER_THAN \"\${RUNS_FILE}\")
        set(GROUP_NAME [==[${target}]==])
        set(WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
        set(TIMEOUT ${timeout})
        set(PROPERTIES ${properties})
        include([==[${PELCARO_TEST_RUNS_WRITER}]==])
    endif()
    include(\"\${RUNS_FILE}\")
    if(LISTING_FAILED)
        file(REMOVE \"\${RUNS_FILE}\")
    endif()
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
