# Run after a test program is built: lists its tests and writes the ctest
# file that registers one ctest test per test suite, "<folder>/<Suite>",
# running that suite alone (--gtest_filter=Suite.*).
#
# A suite's fixture that loads the sample game once (SetUpTestSuite) thus
# loads it once per ctest test, not once per test, and ctest still runs the
# suites side by side. A failure's output names the failed test.
#
# TEST_REGEX, when not empty, keeps only the tests whose full name
# ("Suite.Test") it matches: each suite's entry then names exactly those
# tests, and a suite with none is not registered (the threaded tests under
# the thread sanitizer).
#
# Inputs (-D): TEST_EXECUTABLE, TEST_NAME (the folder), WORKING_DIR,
# TEST_REGEX, TIMEOUT (of the listing), CTEST_FILE (written).
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Cannot list the tests of ${TEST_EXECUTABLE} (${result}):\n${listing}${listing_errors}")
endif()

# The listing: "Suite." lines, each followed by "  Test" lines; parameterised
# ones carry a comment after "#".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  +([^ ]+)$" AND NOT suite STREQUAL "")
    set(test "${CMAKE_MATCH_1}")
    if(NOT TEST_REGEX STREQUAL "" AND NOT "${suite}.${test}" MATCHES "${TEST_REGEX}")
      continue()
    endif()
    if(NOT DEFINED "tests_${suite}")
      list(APPEND suites "${suite}")
      set("tests_${suite}" "")
    endif()
    list(APPEND "tests_${suite}" "${suite}.${test}")
  endif()
endforeach()

set(out "# Written by RegisterSuites.cmake from ${TEST_EXECUTABLE} --gtest_list_tests\n")
foreach(suite IN LISTS suites)
  if(TEST_REGEX STREQUAL "")
    set(filter "${suite}.*")
  else()
    list(JOIN "tests_${suite}" ":" filter)
  endif()
  set(name "${TEST_NAME}/${suite}")
  string(APPEND out
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " ENVIRONMENT ALSOFT_DRIVERS=null ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy"
    " LABELS [==[${TEST_NAME}]==])\n")
endforeach()
if(suites STREQUAL "")
  string(APPEND out "# No test matches.\n")
endif()
file(WRITE "${CTEST_FILE}" "${out}")
