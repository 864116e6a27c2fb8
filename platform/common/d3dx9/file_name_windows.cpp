// On Windows the system itself reads '\' as a separator and ignores letter
// case, so a name is opened as it stands.
#include "d3dx9/file_name.h"

namespace platform::d3dx9 {

std::string ResolveFileName(const std::string& name)
{
    return name;
}

}  // namespace platform::d3dx9
