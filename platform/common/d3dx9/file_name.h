// File names as Windows resolves them, for the D3DX functions that open files
// by name. Files written on Windows name other files with '\' separators and
// in any letter case (".\DATA\Cowboy_Skin.BMP" for "data/cowboy_skin.bmp").
#pragma once

#include <string>

namespace platform::d3dx9 {

// The name under which the file that name refers to can be opened here:
//   1. name itself, when something exists under it;
//   2. else name with '\' read as a separator and runs of separators as one,
//      when something exists under that;
//   3. else that name with each component matched without regard to ASCII
//      letter case in its folder ("." and ".." are kept as written; where
//      several entries match, the first in byte order).
// When nothing is found, the name of step 2 (so opening it fails as the name
// itself would). A separator at the end is kept as '/': such a name names a
// folder, and no file opens under it, as on Windows. The lookup never leaves what the name reaches: a relative
// name stays relative, no ".." is added, and names that Windows reads as
// rooted at a drive ("\x", "C:x", "\\server\x") get only step 1.
std::string ResolveFileName(const std::string& name);

}  // namespace platform::d3dx9
