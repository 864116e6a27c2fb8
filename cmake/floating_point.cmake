# Floating-point expressions are computed as written, one rounding per
# operation, in every build and on every processor: the compiler may not
# contract a * b + c into a fused multiply-add, which rounds once and so
# gives other bits (GCC contracts by default where the processor has the
# instruction, arm64 among them, even under -std=c++17). Both builds must
# move the game by the same amounts; tools/scripts/check-fma.sh finds any
# fused instruction in the game's and the platform's objects.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-ffp-contract=off)
else()
    message(FATAL_ERROR "cmake/floating_point.cmake: no known way to keep ${CMAKE_CXX_COMPILER_ID} from contracting")
endif()
