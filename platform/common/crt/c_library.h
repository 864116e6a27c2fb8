// What the C library's own declarations say of the functions this module
// defines under their names, which a definition must match: glibc's and
// mingw-w64's declare them as throwing nothing, musl (the web build's C
// library) leaves them plain.
#pragma once

#if defined(__EMSCRIPTEN__)
#define CRT_NOEXCEPT
#else
#define CRT_NOEXCEPT noexcept
#endif
