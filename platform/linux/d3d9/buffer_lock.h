// The range check shared by vertex and index buffer locks.
#pragma once

#include <windows.h>

namespace platform::d3d9 {

// A size of 0 locks from the offset to the end (the whole buffer at offset
// 0); the locked range must lie inside the buffer.
inline bool LockRange(UINT size, UINT offset, UINT length)
{
    return offset <= size && length <= size - offset;
}

}  // namespace platform::d3d9
