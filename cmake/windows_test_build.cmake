# Set-up of the Windows test build: GoogleTest built from source with the
# cross compiler, and Wine as the emulator that runs the test programs.

set(VALDRUNE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources, built for Windows")
if(NOT EXISTS ${VALDRUNE_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${VALDRUNE_GOOGLETEST_SOURCE} "
                        "(Debian package googletest), or configure with -DVALDRUNE_TESTS=OFF")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VALDRUNE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# find_package(GTest) in the test folders must find the targets just built,
# never the host's libraries: point it at a package file that adds nothing.
set(_gtest_config_dir ${CMAKE_BINARY_DIR}/googletest-config)
file(WRITE ${_gtest_config_dir}/GTestConfig.cmake
     "# GTest::gtest and GTest::gtest_main come from the GoogleTest sources built by this project.\n")
set(GTest_DIR ${_gtest_config_dir} CACHE PATH "" FORCE)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/wine/wine_run.sh ${CMAKE_BINARY_DIR}/wineprefix)
endif()
