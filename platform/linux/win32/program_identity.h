// What a program tells the desktop about itself, which a Windows program's
// executable carries in its resources: the name the desktop ties its windows
// to (the X11 class hint, the Wayland application id; a desktop entry's
// StartupWMClass names it) and its icon. A program registers one from a
// static initialiser, which the build generates from a name and a PNG file
// (valdrune_program_identity in cmake/program_identity.cmake). Without one, a
// window is known by its window class's name and has no icon.
#pragma once

#include <cstddef>

namespace platform::win32 {

struct ProgramIdentity {
    // Null: the window class's name.
    const char* name = nullptr;
    // The icon as the bytes of a PNG file; null: none.
    const unsigned char* iconPng = nullptr;
    size_t iconPngSize = 0;
};

// Registers the identity of the program, replacing any earlier one; windows
// created from then on carry it. Returns true, so that a static initialiser
// can call it.
bool RegisterProgramIdentity(const ProgramIdentity& identity);
const ProgramIdentity& RegisteredProgramIdentity();

}  // namespace platform::win32
