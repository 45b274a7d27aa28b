# Run by CTest when it starts (see TestRuns.cmake): lists the tests of PROGRAM and writes
# RUNS_FILE, which adds one CTest test for every test DURATIONS_FILE names and one, named
# GROUP_NAME, for all the others. PROPERTIES (name, value, ...) go to every test it adds. When the
# program cannot list its tests, RUNS_FILE holds one test that shows why, and LISTING_FAILED is set.

# The program's main needs no display to list its tests.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIRECTORY}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listing_result
    TIMEOUT 120)
if(NOT listing_result EQUAL 0)
    # A program that cannot list its tests fails as one test, with what it said.
    string(REPLACE "\n" "\n# " listing_errors "${listing_result}: ${listing_errors}")
    file(WRITE "${RUNS_FILE}"
        "add_test([==[${GROUP_NAME}_CANNOT_LIST_ITS_TESTS]==] [==[${PROGRAM}]==] --gtest_list_tests)\n"
        "set_tests_properties([==[${GROUP_NAME}_CANNOT_LIST_ITS_TESTS]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n"
        "# ${listing_errors}\n")
    # Listed again at the next start, whether or not the program changes.
    set(LISTING_FAILED TRUE)
    return()
endif()

# The long tests: the first word of each line of the durations file.
set(long_tests)
if(EXISTS "${DURATIONS_FILE}")
    file(STRINGS "${DURATIONS_FILE}" duration_lines)
    foreach(line IN LISTS duration_lines)
        if(line MATCHES "^([^ ]+) ")
            list(APPEND long_tests "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endif()

# gtest lists "Suite." lines, each followed by "  Case" lines; either may end in a comment
# ("  # GetParam() = ...") that is no part of the name.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" listing_lines "${listing}")
set(suite "")
set(alone)
set(grouped 0)
foreach(line IN LISTS listing_lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.$")
        set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
        set(test "${suite}.${CMAKE_MATCH_1}")
        list(FIND long_tests "${test}" long_index)
        if(long_index GREATER -1)
            list(APPEND alone "${test}")
        else()
            math(EXPR grouped "${grouped} + 1")
        endif()
    endif()
endforeach()

set(property_arguments "")
foreach(item IN LISTS PROPERTIES)
    string(APPEND property_arguments " [==[${item}]==]")
endforeach()
set(runs "")
# A test skipped with its reason (GTEST_SKIP) shows as skipped when it runs alone; in the group
# the others still count.
foreach(test IN LISTS alone)
    string(APPEND runs
        "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${test}]==])\n"
        "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
        "TIMEOUT ${TIMEOUT} SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]${property_arguments})\n")
endforeach()
if(grouped GREATER 0)
    set(filter "")
    if(alone)
        list(JOIN alone ":" excluded)
        set(filter " [==[--gtest_filter=-${excluded}]==]")
    endif()
    string(APPEND runs
        "add_test([==[${GROUP_NAME}]==] [==[${PROGRAM}]==]${filter})\n"
        "set_tests_properties([==[${GROUP_NAME}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
        "TIMEOUT ${TIMEOUT}${property_arguments})\n")
endif()
file(WRITE "${RUNS_FILE}" "${runs}")
