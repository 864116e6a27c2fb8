# Every GoogleTest program is listed when ctest starts, not as a step of the
# build: a build running beside a loaded machine then never fails because a
# program was slow to list its tests, and the Windows build needs no Wine to
# build. The listing gets a minute, for a sanitized program on a busy machine.
#   valdrune_discover_tests(TARGET [gtest_discover_tests options...])
include(GoogleTest)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
function(valdrune_discover_tests target)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${ARGN})
endfunction()
